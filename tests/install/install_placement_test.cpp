// Placing an extracted archive into a real temporary game folder, with its backups: the planned
// changes are applied the way an install applies them.
#include "install/install_placement.hpp"

#include "install/backups/install_backups.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::InstallTarget;
using qm::install::BackupRecord;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Game folder, extracted archive and app data sit side by side in one temporary folder. A test
// writes archive files, calls place, then compares the game folder and records with what it
// expects.
class InstallPlacement : public ::testing::Test {
 protected:
  InstallPlacement() {
    // Set before a test body runs, so a path derived from LOCALAPPDATA during an install falls
    // inside the temporary folder.
    env.set("LOCALAPPDATA", (files.path() / "appdata").string());
    fs::create_directories(retail());
  }

  fs::path retail() const { return files.path() / "wow/_retail_"; }
  fs::path addons() const { return retail() / "Interface/AddOns"; }
  fs::path extracted() const { return files.path() / "extract"; }
  void archive_file(const std::string& relative, const std::string& content = "x") {
    files.write("extract/" + relative, content);
  }

  // Plans first and applies second, the two steps an install goes through. A planning failure
  // returns before change_game_folder is reached, so nothing is placed and records keeps what an
  // earlier call left in it.
  qm::MaybeFailure place(std::vector<InstallTarget> targets) {
    package.install_targets = std::move(targets);
    std::vector<qm::install::EntryChange> changes;
    QM_TRY(qm::install::plan_install_targets(package, retail(), extracted(), changes));
    const qm::install::GameFolderOperation operation{
        qm::install::operation_folder(qm::install::backup_timestamp(), "pkg"), "backup.json", "pkg", "Package",
        qm::install::OldEntries::back_up};
    auto outcome = qm::install::change_game_folder(operation, changes);
    // Copied before the failure is returned, so the records can be examined whatever the outcome.
    records = outcome.records;
    return outcome.failure;
  }

  static qm::ManagedPackage named_package() {
    qm::ManagedPackage named;
    named.id = "pkg";
    named.name = "Package";
    return named;
  }
  // The values fill InstallTarget in member order: type, path, add-on folder, pattern, expected
  // files, multi-folder flag. An add-on target carries no pattern, while files_of below carries no
  // folder.
  static InstallTarget addon(std::string path = "", std::optional<std::string> folder = std::nullopt,
                             bool multi = false) {
    return {"addon", std::move(path), std::move(folder), std::nullopt, {}, multi};
  }
  static InstallTarget files_of(std::string type, std::string path, std::optional<std::string> pattern) {
    return {std::move(type), std::move(path), std::nullopt, std::move(pattern), {}, false};
  }

  // Members are destroyed in reverse order, so env goes before the folder its variable points
  // into.
  test_support::TempDir files;
  test_support::ScopedEnv env;
  qm::ManagedPackage package = named_package();
  std::vector<BackupRecord> records;
};

// Core.toc lies two folders deep and LibStub.toc three, so Core wins although LibStub was written
// first. The wrapper repo-main is dropped from the destination, and as no Core folder existed
// before, there is nothing to back up.
TEST_F(InstallPlacement, InstallsTheShallowestAddonOfAWrappedArchive) {
  archive_file("repo-main/Libs/LibStub/LibStub.toc");
  archive_file("repo-main/Libs/LibStub/LibStub.lua");
  archive_file("repo-main/Core/Core.toc", "## Version: 2\n");
  ASSERT_EQ(place({addon()}), std::nullopt);
  EXPECT_EQ(test_support::read_file(addons() / "Core/Core.toc"), "## Version: 2\n");
  EXPECT_FALSE(fs::exists(addons() / "LibStub"));
  EXPECT_THAT(records, IsEmpty());
}

// A, B and Lib each hold a .toc of their own name, but Lib lies inside A. It therefore travels
// with A and must not also appear as an add-on of its own.
TEST_F(InstallPlacement, MultiFolderKeepsSideBySideAddonsAndLeavesNestedLibrariesInside) {
  archive_file("wrap/A/A.toc");
  archive_file("wrap/A/Libs/Lib/Lib.toc");
  archive_file("wrap/B/B.toc");
  ASSERT_EQ(place({addon("", std::nullopt, true)}), std::nullopt);
  EXPECT_TRUE(fs::exists(addons() / "A/Libs/Lib/Lib.toc"));
  EXPECT_TRUE(fs::exists(addons() / "B/B.toc"));
  EXPECT_FALSE(fs::exists(addons() / "Lib"));
}

TEST_F(InstallPlacement, MultiFolderWithoutOwnNameTocsFails) {
  archive_file("wrap/A/Other.toc");
  // The escapes are the Unicode characters that isolate the direction of the text between them.
  // They are part of the message, so the comparison needs them.
  EXPECT_EQ(place({addon("", std::nullopt, true)}),
            "\u2068Package\u2069: archive marked multiFolder but contained no top-level <dir>/<dir>.toc folders.");
}

// The name outranks depth: myaddon lies deeper than Shallow and is still chosen. Only the
// destination folder takes the target's spelling; the file inside stays myaddon.toc.
TEST_F(InstallPlacement, FindsTheNamedFolderInAnyCaseAndNamesTheDestinationAsWritten) {
  archive_file("wrap/Shallow/Shallow.toc");
  archive_file("wrap/deep/er/myaddon/myaddon.toc");
  ASSERT_EQ(place({addon("", "MyAddon")}), std::nullopt);
  EXPECT_TRUE(fs::exists(addons() / "MyAddon/myaddon.toc"));
  EXPECT_FALSE(fs::exists(addons() / "Shallow"));
}

// Only the folder is renamed to Missing. The .toc keeps its archive name, so the result is
// Missing/Shallow.toc.
TEST_F(InstallPlacement, FallsBackToTheShallowestTocUnderTheGivenName) {
  archive_file("wrap/Shallow/Shallow.toc");
  ASSERT_EQ(place({addon("", "Missing")}), std::nullopt);
  EXPECT_TRUE(fs::exists(addons() / "Missing/Shallow.toc"));
}

// New files are laid over the old folder: Core.toc goes from version 1 to 2, while Dropped.lua,
// absent from the archive, stays. One record stands for the whole folder, and its backup still
// holds version 1.
TEST_F(InstallPlacement, AnUpdateBacksUpTheOldFolderAndKeepsItsDroppedFiles) {
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
  files.write("wow/_retail_/Interface/AddOns/Core/Dropped.lua", "old");
  archive_file("Core/Core.toc", "## Version: 2\n");
  ASSERT_EQ(place({addon()}), std::nullopt);
  EXPECT_EQ(test_support::read_file(addons() / "Core/Core.toc"), "## Version: 2\n");
  EXPECT_TRUE(fs::exists(addons() / "Core/Dropped.lua"));
  ASSERT_THAT(records, SizeIs(1));
  EXPECT_EQ(records[0].kind, "directory");
  EXPECT_EQ(records[0].original_path, (addons() / "Core").string());
  EXPECT_EQ(test_support::read_file(fs::path(records[0].backup_path) / "Core.toc"), "## Version: 1\n");
}

TEST_F(InstallPlacement, AnUpdateSpelledInAnotherCaseReplacesTheOldEntriesInsteadOfTwinningThem) {
  // The game ignores case: two spellings of one name would leave it to pick either.
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
  files.write("wow/_retail_/Interface/AddOns/Core/Core.LUA", "old");
  files.write("wow/_retail_/Interface/AddOns/Core/Libs/Old.lua", "old lib");
  files.write("wow/_retail_/Interface/AddOns/Core/Libs/Shared.lua", "old shared");
  archive_file("Core/Core.toc", "## Version: 2\n");
  archive_file("Core/core.lua", "new");
  archive_file("Core/libs/shared.lua", "new shared");
  ASSERT_EQ(place({addon()}), std::nullopt);
  // Comparing the whole tree also catches a leftover twin: Core.LUA beside core.lua, or Libs
  // beside libs. Old.lua, which the archive lacks, moves under the new spelling libs. Telling such
  // twins apart needs a file system that distinguishes case.
  EXPECT_EQ(test_support::file_tree(addons() / "Core"), (std::map<std::string, std::string>{
                                                            {"Core.toc", "## Version: 2\n"},
                                                            {"core.lua", "new"},
                                                            {"libs/Old.lua", "old lib"},
                                                            {"libs/shared.lua", "new shared"},
                                                        }));
  ASSERT_THAT(records, SizeIs(1));
  EXPECT_EQ(test_support::read_file(fs::path(records[0].backup_path) / "Core.LUA"), "old");
}

// The add-on target comes first and could be placed, but the Fonts target matches no file and
// fails the planning of the whole list. Core therefore stays at version 1, and not even the backup
// folder is created.
TEST_F(InstallPlacement, AFailingTargetLeavesTheEarlierTargetsUnplaced) {
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
  archive_file("Core/Core.toc", "## Version: 2\n");
  EXPECT_EQ(place({addon(), files_of("file", "Fonts", "*.ttf")}),
            "\u2068Package\u2069: no files matched install target Fonts.");
  EXPECT_EQ(test_support::read_file(addons() / "Core/Core.toc"), "## Version: 1\n");
  EXPECT_FALSE(fs::exists(qm::install::backups_dir()));
}

// Both targets land in Core, and the result layers three sources: Kept.lua from the old folder,
// OnlyFirst.lua from a, and Core.toc from b, which overwrites version 2 with 3.
TEST_F(InstallPlacement, OneDestinationReachedTwiceTakesTheLaterContentAndBacksUpTheEarlierFolderOnce) {
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
  files.write("wow/_retail_/Interface/AddOns/Core/Kept.lua", "kept");
  archive_file("a/Core/Core.toc", "## Version: 2\n");
  archive_file("a/Core/OnlyFirst.lua", "first");
  archive_file("b/Core/Core.toc", "## Version: 3\n");
  ASSERT_EQ(place({addon("a/Core", "Core"), addon("b/Core", "Core")}), std::nullopt);
  EXPECT_EQ(test_support::read_file(addons() / "Core/Core.toc"), "## Version: 3\n");
  EXPECT_TRUE(fs::exists(addons() / "Core/OnlyFirst.lua"));
  EXPECT_TRUE(fs::exists(addons() / "Core/Kept.lua"));
  ASSERT_THAT(records, SizeIs(1));
  // The backup must hold version 1, the state before the install, and not version 2, which the
  // first target brings in.
  EXPECT_EQ(test_support::read_file(fs::path(records[0].backup_path) / "Core.toc"), "## Version: 1\n");
}

TEST_F(InstallPlacement, NoTocAnywhereFails) {
  archive_file("readme.txt");
  EXPECT_EQ(place({addon()}), "\u2068Package\u2069: could not find an addon folder in the downloaded zip.");
}

TEST_F(InstallPlacement, FileTargetsFlattenMatchingFilesByTheirPattern) {
  archive_file("a/one.lua", "1");
  archive_file("b/c/two.lua", "2");
  archive_file("b/UPPER.LUA", "3");
  archive_file("Readme.TXT", "4");
  files.write("wow/_retail_/Scripts/one.lua", "old one");
  ASSERT_EQ(place({files_of("file", "Scripts", "*.lua"), files_of("config", "Docs", "readme.txt")}), std::nullopt);
  EXPECT_EQ(test_support::read_file(retail() / "Scripts/one.lua"), "1");
  EXPECT_EQ(test_support::read_file(retail() / "Scripts/two.lua"), "2");
  EXPECT_FALSE(fs::exists(retail() / "Scripts/UPPER.LUA"));
  EXPECT_EQ(test_support::read_file(retail() / "Docs/Readme.TXT"), "4");
  // Of the files placed, only one.lua existed before, so it alone gets a record, of kind file
  // rather than directory.
  ASSERT_THAT(records, ElementsAre(Field(&BackupRecord::kind, "file")));
  EXPECT_EQ(test_support::read_file(records[0].backup_path), "old one");
}

// The target type is matched in any case, as ICONS shows, and the path "ignored" plays no part in
// the destination. A target without a pattern still brings in b.tga.
TEST_F(InstallPlacement, IconAndAssetTargetsGoToTheIconFolder) {
  archive_file("icons/a.blp");
  archive_file("icons/b.tga");
  ASSERT_EQ(place({files_of("asset", "ignored", "*.blp"), files_of("ICONS", "", std::nullopt)}), std::nullopt);
  EXPECT_TRUE(fs::exists(retail() / "Interface/ICONS/a.blp"));
  EXPECT_TRUE(fs::exists(retail() / "Interface/ICONS/b.tga"));
  // Icon targets report the pattern that matched nothing, while file targets, checked below,
  // report their path.
  EXPECT_EQ(place({files_of("icons", "", "*.png")}),
            "\u2068Package\u2069: no files matched icon install pattern *.png.");
  EXPECT_EQ(place({files_of("file", "Fonts", "*.ttf")}), "\u2068Package\u2069: no files matched install target Fonts.");
}

// With interface/addons already there in lower case, the install goes into it instead of creating
// Interface/AddOns beside it. The last check needs a file system that distinguishes case, since
// elsewhere Interface would name the existing folder.
TEST_F(InstallPlacement, UsesTheGameFoldersOwnSpellingOfFixedNames) {
  files.write("wow/_retail_/interface/addons/Old/Old.toc", "");
  archive_file("Core/Core.toc");
  ASSERT_EQ(place({addon()}), std::nullopt);
  EXPECT_TRUE(fs::exists(retail() / "interface/addons/Core/Core.toc"));
  EXPECT_FALSE(fs::exists(retail() / "Interface"));
}

TEST_F(InstallPlacement, UnknownTargetTypesArePassedOver) {
  archive_file("Core/Core.toc");
  package.install_targets = {{"weakaura", "x", std::nullopt, std::nullopt, {}, false}};
  std::vector<qm::install::EntryChange> changes;
  // Planned directly, without place, so the change list itself can be examined. A package with
  // nothing but an unknown type plans successfully with zero changes.
  EXPECT_EQ(qm::install::plan_install_targets(package, retail(), extracted(), changes), std::nullopt);
  EXPECT_THAT(changes, IsEmpty());
}

// The text can come from the add-on folder or from the target path, and can climb with .. or be
// absolute. Each form is refused with a message.
TEST_F(InstallPlacement, CatalogueTextsNeverLeadOutOfTheGameFolder) {
  archive_file("Core/Core.toc");
  archive_file("x.lua");
  EXPECT_THAT(place({addon("", "../../Escaped")}),
              ::testing::Optional(::testing::HasSubstr("outside the game folder")));
  EXPECT_THAT(place({files_of("file", "../Escaped", "*.lua")}),
              ::testing::Optional(::testing::HasSubstr("outside the game folder")));
  // Joining an absolute path with the / operator of std::filesystem discards the left side, so
  // /tmp would not stay below the game folder.
  EXPECT_THAT(place({files_of("file", "/tmp", "*.lua")}),
              ::testing::Optional(::testing::HasSubstr("outside the game folder")));
  // Counted from wow/_retail_, ../Escaped would be wow/Escaped.
  EXPECT_FALSE(fs::exists(files.path() / "wow/Escaped"));
  EXPECT_FALSE(fs::exists(files.path() / "Escaped"));
}

}  // namespace
}  // namespace install_tests
