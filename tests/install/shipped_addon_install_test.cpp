// Installing the add-ons shipped among the resources into a real temporary game folder.
#include "install/shipped_addon_install.hpp"

#include "install/backups/install_backups.hpp"
#include "json/codec.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::InstallTarget;
using qm::OperationResult;
using qm::install::install_from_bundled;
using qm::install::install_with_bundled_fallback;

// Each test begins with a Companion add-on among the resources and an empty game folder, and then
// writes whatever older state it needs.
class ShippedAddonInstall : public ::testing::Test {
 protected:
  ShippedAddonInstall() {
    // Keeps application data inside the temporary folder, so the backup checks see only what the
    // running test left there.
    env.set("LOCALAPPDATA", (files.path() / "appdata").string());
    files.write("resources/AddOns/Companion/Companion.toc", "## Version: 2\n");
    files.write("resources/AddOns/Companion/Core.lua", "new core");
    fs::create_directories(retail());
  }

  fs::path retail() const { return files.path() / "wow/_retail_"; }
  fs::path resources() const { return files.path() / "resources"; }
  // The name differs from the id on purpose of the checks: messages quote the name, while the
  // installed folder is called after the id when a target gives none.
  static qm::ManagedPackage package(std::vector<InstallTarget> targets) {
    qm::ManagedPackage out;
    out.id = "Companion";
    out.name = "Quillmarrow Companion";
    out.install_targets = std::move(targets);
    return out;
  }
  // Without a folder the target leaves the choice to the installer, which the first test shows to
  // be "Companion".
  static InstallTarget addon(std::optional<std::string> folder = std::nullopt) {
    return {"addon", "", std::move(folder), std::nullopt, {}, false};
  }

  test_support::TempDir files;
  test_support::ScopedEnv env;
};

TEST_F(ShippedAddonInstall, AFreshInstallWritesNoBackupIndex) {
  // The whole result is compared, so the success flag, the text and the backup count of 0 are
  // checked together. The name stands between the isolate marks U+2068 and U+2069.
  EXPECT_EQ(install_from_bundled(package({addon()}), retail(), resources()),
            (OperationResult{true, "\u2068Quillmarrow Companion\u2069 installed from bundled files.", 0}));
  EXPECT_EQ(test_support::read_file(retail() / "Interface/AddOns/Companion/Core.lua"), "new core");
  // Nothing was replaced, so not even the backup folder may appear.
  EXPECT_FALSE(fs::exists(qm::install::backups_dir()));
}

// Core.lua exists on both sides and Local.lua only in the game folder. The first must be
// overwritten and the second must survive, so the new files are laid over the old folder and do
// not replace it whole.
TEST_F(ShippedAddonInstall, AnUpdateBacksUpTheFolderAndIndexesIt) {
  files.write("wow/_retail_/Interface/AddOns/Companion/Core.lua", "old core");
  files.write("wow/_retail_/Interface/AddOns/Companion/Local.lua", "kept");
  EXPECT_EQ(install_from_bundled(package({addon()}), retail(), resources()).backup_count, 1u);
  EXPECT_EQ(test_support::read_file(retail() / "Interface/AddOns/Companion/Core.lua"), "new core");
  EXPECT_EQ(test_support::read_file(retail() / "Interface/AddOns/Companion/Local.lua"), "kept");

  // The search is recursive because the test does not fix the folder names below the backup
  // folder. The lambda is called at once, which lets the result be const.
  const auto indexes = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(qm::install::backups_dir()))
      if (entry.path().filename() == "backup.json") found.push_back(entry.path());
    return found;
  }();
  // Must stop the test on failure, since indexes[0] is read next.
  ASSERT_EQ(indexes.size(), 1u);
  const auto index = qm::json::decode<qm::install::BackupIndex>(test_support::read_file(indexes[0]));
  ASSERT_TRUE(index);
  ASSERT_EQ(index->records.size(), 1u);
  // One record covers the whole folder although two files lay in it, which agrees with the backup
  // count of 1.
  EXPECT_EQ(index->records[0].kind, "directory");
  // The old text in the backup shows that it was taken before the copy overwrote Core.lua.
  EXPECT_EQ(test_support::read_file(fs::path(index->records[0].backup_path) / "Core.lua"), "old core");
}

// The file target is passed over without a refusal, and the first add-on target wins. Its folder
// "Raid" is used for both source and destination even though the package id is "Companion".
TEST_F(ShippedAddonInstall, UsesOnlyTheFirstAddonTargetAndItsFolderAsWritten) {
  files.write("resources/AddOns/Raid/Raid.toc", "");
  const auto result = install_from_bundled(
      package({{"file", "x", std::nullopt, std::nullopt, {}, false}, addon("Raid"), addon("Companion")}), retail(),
      resources());
  EXPECT_TRUE(result.success) << result.message;
  EXPECT_TRUE(fs::exists(retail() / "Interface/AddOns/Raid/Raid.toc"));
  // Companion does exist among the resources, so its absence here means the second add-on target
  // was ignored, not that its source was missing.
  EXPECT_FALSE(fs::exists(retail() / "Interface/AddOns/Companion"));
}

TEST_F(ShippedAddonInstall, RefusalsNameWhatIsMissing) {
  EXPECT_EQ(install_from_bundled(package({}), retail(), resources()),
            qm::operation_failure("\u2068Quillmarrow Companion\u2069 is bundled but has no addon install target."));
  EXPECT_EQ(install_from_bundled(package({addon("Absent")}), retail(), resources()),
            qm::operation_failure("Bundled addon source was not found: " + (resources() / "AddOns/Absent").string()));
  // From resources/AddOns this path climbs to the "wow" folder, which exists, so the "not found"
  // refusal above would not fit. Only the start of the text is compared.
  EXPECT_THAT(install_from_bundled(package({addon("../../wow")}), retail(), resources()).message,
              ::testing::StartsWith("\u2068Quillmarrow Companion\u2069 install failed: "));
  // Covers the three refusals together: none may leave a partly made Interface folder behind.
  EXPECT_FALSE(fs::exists(retail() / "Interface"));
}

// The caller's reason is carried into the text in all three outcomes: installed, no add-on target,
// and source folder absent. The last two are worded differently from the refusals of a plain
// bundled install.
TEST_F(ShippedAddonInstall, FallbackSaysWhyTheServerWasNotUsed) {
  EXPECT_EQ(
      install_with_bundled_fallback(package({addon()}), retail(), resources(), "Hash mismatch"),
      (OperationResult{
          true,
          "\u2068Quillmarrow Companion\u2069 installed from bundled fallback (server unavailable: Hash mismatch).",
          0}));
  EXPECT_EQ(
      install_with_bundled_fallback(package({}), retail(), resources(), "offline"),
      qm::operation_failure(
          "\u2068Quillmarrow Companion\u2069 server download failed (offline) and no bundled fallback is available."));
  EXPECT_EQ(install_with_bundled_fallback(package({addon("Absent")}), retail(), resources(), "offline"),
            qm::operation_failure(
                "\u2068Quillmarrow Companion\u2069 server download failed (offline) and bundled fallback was "
                "not found at " +
                (resources() / "AddOns/Absent").string() + "."));
}

TEST_F(ShippedAddonInstall, AFailedCopyAnswersTheShippedRoutesText) {
  // A regular file named AddOns blocks the creation of the folder, so the copy fails after the
  // source has been found.
  files.write("wow/_retail_/Interface/AddOns", "a file where the folder belongs");
  const auto result = install_with_bundled_fallback(package({addon()}), retail(), resources(), "offline");
  EXPECT_FALSE(result.success);
  // The text is that of the plain bundled install, without the fallback wording.
  EXPECT_THAT(result.message, ::testing::StartsWith("\u2068Quillmarrow Companion\u2069 install failed: "));
}

}  // namespace
}  // namespace install_tests
