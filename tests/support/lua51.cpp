/*
 * Runs the Lua command line tools through the shell and collects exit code and output. Both public
 * functions build a quoted command and pass it to run.
 */
#include "support/lua51.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace test_support {
namespace {

// Single quotes for the shell; the texts come from the tests themselves.
std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

LuaRun run(const std::string& command) {
  LuaRun result;
  // popen captures standard output only, so the redirect brings Lua's error messages in too.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  for (std::size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    result.output.append(buffer.data(), read);
  const int status = ::pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace

LuaRun luac51_parse(const std::filesystem::path& file) { return run("luac5.1 -p " + shell_quoted(file.string())); }

LuaRun lua51_after_loading(const std::filesystem::path& file, const std::string& script) {
  // The long bracket string keeps quotes and backslashes in the path literal for Lua.
  return run("lua5.1 -e " + shell_quoted("dofile(" + std::string("[==[") + file.string() + "]==]) " + script));
}

}  // namespace test_support
