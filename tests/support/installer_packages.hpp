#pragma once
// The installers the build makes of the app it built (scripts/package, once labelled with the
// build's own version and once with the next one), and runs of them into a prefix of the test's
// own.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// The build's own version ("0.3.5") and the next patch version ("0.3.6").
extern const std::string kCurrentVersion;
extern const std::string kNextVersion;

// The installer of the built app labelled `version` (one of the two above).
std::filesystem::path built_installer(const std::string& version);

struct ProgramRun {
  int exit_code = -1;
  std::string output;  // standard output and error, as they came
};

// Runs `argv` to its end with `environment` added to this process's (an empty value unsets).
ProgramRun run_program(const std::vector<std::string>& argv,
                       const std::map<std::string, std::string>& environment = {});

// Runs `installer` with `arguments`, installing into `prefix`.
ProgramRun run_installer(const std::filesystem::path& installer, const std::filesystem::path& prefix,
                         const std::vector<std::string>& arguments = {"/S", "/NORESTART"},
                         std::map<std::string, std::string> environment = {});

// A copy of `installer` that ends part way through its archive: it starts, unpacks some of the
// new tree and then fails.
void write_cut_short(const std::filesystem::path& installer, const std::filesystem::path& output);

// The folder name {prefix}/lib/quillmarrow/current points at, or nothing.
std::optional<std::string> current_tree(const std::filesystem::path& prefix);

// The version of the AppStream release of a metainfo file.
std::string release_version(const std::filesystem::path& metainfo);

}  // namespace test_support
