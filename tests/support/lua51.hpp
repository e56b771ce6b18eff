#pragma once
// The game's Lua dialect, the real one: Debian's lua5.1 and luac5.1 (scripts/setup installs them).
// Generated Lua files are handed to them as the game would load them.
#include <filesystem>
#include <string>

namespace test_support {

struct LuaRun {
  int exit_code = -1;
  std::string output;  // standard output and error together
};

// `luac5.1 -p {file}`: parses without running; exit code 0 when the file would load.
LuaRun luac51_parse(const std::filesystem::path& file);

// `lua5.1 -e {script}` with the file loaded first (dofile), the script's prints as output.
LuaRun lua51_after_loading(const std::filesystem::path& file, const std::string& script);

}  // namespace test_support
