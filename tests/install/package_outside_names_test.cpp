// The names a package carries are judged before anything of it is downloaded or written.
#include "install/package_outside_names.hpp"

#include "common/app_data_dir.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/payload_routes.hpp"
#include "install/install_pipeline.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <optional>
#include <set>
#include <string>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Starts from a package whose names are acceptable and runs the change last, so a case can
// overwrite any field and spells out only what it is about.
qm::ManagedPackage package_with(const std::function<void(qm::ManagedPackage&)>& change) {
  qm::ManagedPackage package;
  package.id = "Pkg";
  package.name = "Pkg Tools";
  package.source.type = "directFile";
  package.source.url = "https://example.invalid/files/Pkg.lua";
  package.install_targets = {{"addon", "", "Pkg"s, std::nullopt, {"Pkg/Pkg.toc"}, false}};
  change(package);
  return package;
}

// Each refused case alters one text, so the refusal can be traced to it; no value means accepted.
// Surrounding blanks are trimmed before judging, and control characters are written out as \x00 or
// \x01 in the message. The s suffix on the NUL literal matters: without it the string would end at
// the NUL and read as plain Pkg.
TEST(PackageOutsideNames, RefusesTheFirstTextThatIsNoPlainNameOrPath) {
  const struct {
    const char* label;
    std::function<void(qm::ManagedPackage&)> change;
    std::optional<std::string> refusal;
  } cases[] = {
      {"plain package", [](qm::ManagedPackage&) {}, std::nullopt},
      {"blank add-on folder names none", [](auto& p) { p.install_targets[0].addon_folder = "  "; }, std::nullopt},
      {"NUL in the add-on folder", [](auto& p) { p.install_targets[0].addon_folder = "Pkg\0x"s; },
       "Refused the add-on folder \"Pkg\\x00x\": it holds a control character."},
      {"add-on folder with a separator", [](auto& p) { p.install_targets[0].addon_folder = "Pkg/Sub"; },
       "Refused the add-on folder \"Pkg/Sub\": it holds a path separator."},
      {"download file name climbing out", [](auto& p) { p.download.emplace().file_name = " ../../x.lua "; },
       "Refused the file name \"../../x.lua\": it holds a path separator."},
      {"address ending in a control character", [](auto& p) { p.source.url = "https://h/x\x01.lua"; },
       "Refused the file name \"x\\x01.lua\": it holds a control character."},
      {"file target on a drive",
       [](auto& p) {
         // Refused as a drive path even where the file system would take C:\x for an ordinary
         // name. The message quotes it without the blanks around it.
         p.install_targets.push_back({"file", " C:\\x ", {}, {}, {}, false});
       },
       "Refused the path \"C:\\x\": it leads outside the game folder."},
      {"expected file climbing out", [](auto& p) { p.install_targets[0].expected_files.push_back("../x"); },
       "Refused the path \"../x\": it leads outside the game folder."},
      {"package id ..", [](auto& p) { p.id = ".."; }, "Refused the package id \"..\": it is \"..\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(qm::install::package_outside_name_refusal(package_with(c.change)), c.refusal);
  }
}

// Everything below a folder, as relative paths.
std::set<fs::path> paths_below(const fs::path& folder) {
  // Directories are included, so even a new empty folder shows up as a difference. A set makes two
  // listings comparable although the iteration order is unspecified.
  std::set<fs::path> found;
  // The recursive iterator would throw on a missing folder; here that counts as empty.
  if (!fs::exists(folder)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    found.insert(entry.path().lexically_relative(folder));
  return found;
}

// The hostile packages seen in use: each is refused whole before its payload is asked for, and
// neither the game folder nor the app's folders change.
TEST(PackageOutsideNames, AnInstallOfAHostilePackageFetchesAndWritesNothing) {
  test_support::TempDir home;
  test_support::ScopedEnv env;
  env.set("LOCALAPPDATA", (home.path() / "appdata").string());
  fake_service::FakeService service;
  fake_service::PayloadRoutes payloads(service);
  service.start();
  // The payload really is on offer, so a request count of zero means that nothing asked for it,
  // not that there was nothing to fetch.
  payloads.publish("Pkg.lua", "-- payload\n");
  const fs::path retail = home.path() / "wow/_retail_";
  home.write("wow/_retail_/Interface/AddOns/Pkg/Pkg.toc", "## Version: 1.0\n");
  // Taken from home itself, so it covers the game folder, appdata and resources in one listing.
  const std::set<fs::path> before = paths_below(home.path());

  const std::function<void(qm::ManagedPackage&)> hostile[] = {
      [](auto& p) { p.install_targets[0].addon_folder = "Pkg\0x"s; },
      [](auto& p) { p.download.emplace().file_name = "../../x.lua"; },
      [](auto& p) {
        // Replaces the whole list, leaving the drive path as the only target.
        p.install_targets = {{"file", "C:\\x", {}, {}, {}, false}};
      },
  };
  for (const auto& change : hostile) {
    qm::ManagedPackage package = package_with(change);
    package.source.url = payloads.address("Pkg.lua");
    package.source.allow_unpinned = true;
    // The file name case creates a download without an address. It gets the served one, so the
    // package is refused for its name and not for a missing address.
    if (package.download) package.download->url = package.source.url;
    const qm::OperationResult result = qm::install::install_package_core(package, retail, home.path() / "resources");
    EXPECT_FALSE(result.success);
    EXPECT_THAT(result.message, ::testing::StartsWith("\u2068Pkg Tools\u2069 install failed: Refused the "));
  }
  // Checked after the loop, so one count and one listing cover all the packages.
  EXPECT_EQ(payloads.requests(), 0);
  EXPECT_EQ(paths_below(home.path()), before);
  service.stop();
}

}  // namespace
}  // namespace install_tests
