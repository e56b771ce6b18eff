// The backup set on a real application data folder: stamps, copies, the index, the rollback
// round trip and the listing.
#include "install/backup_list.hpp"
#include "install/backup_rollback.hpp"
#include "install/install_backups.hpp"
#include "json/codec.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::BackupRecord;
using qm::install::backup_existing_file;
using qm::install::backup_existing_folder;
using qm::install::backups_dir;
using qm::install::rollback_latest_body;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Every regular file below a folder with its content, by relative path.
std::map<std::string, std::string> tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // Directories get no entry of their own, so an empty subfolder does not show up in a comparison.
  // A missing folder makes the iterator throw, which fails the test.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = test_support::read_file(entry.path());
  return files;
}

class InstallBackups : public ::testing::Test {
protected:
  // The backups land below the temporary folder, and the UTC zone keeps the created_at values
  // checked in the listing test independent of the machine's zone.
  InstallBackups() { env.set("LOCALAPPDATA", (files.path() / "appdata").string()).set("TZ", "UTC"); }

  fs::path game(const std::string& relative) const { return files.path() / "wow/_retail_" / relative; }
  // Sets just the id and the name, the two package values that the index stores.
  qm::ManagedPackage package(const std::string& id, const std::string& name) const {
    qm::ManagedPackage out;
    out.id = id;
    out.name = name;
    return out;
  }

  test_support::TempDir files;
  test_support::ScopedEnv env;
};

TEST_F(InstallBackups, StampsCarryTheTimeAndARisingHexCounter) {
  const std::string first = qm::install::backup_timestamp();
  const std::string second = qm::install::backup_timestamp();
  const std::regex shape("[0-9]{8}-[0-9]{6}-[0-9]{3}-[0-9a-f]{4}");
  EXPECT_TRUE(std::regex_match(first, shape)) << first;
  EXPECT_TRUE(std::regex_match(second, shape)) << second;
  // The date, time and millisecond parts with their dashes fill positions 0 to 19, so the counter
  // starts at 20. The mask allows for the wrap, where ffff is followed by 0000. The two calls must
  // be consecutive for the difference to be one.
  EXPECT_EQ(std::stoul(second.substr(20), nullptr, 16), (std::stoul(first.substr(20), nullptr, 16) + 1) & 0xffff);
}

TEST_F(InstallBackups, CopiesOnlyWhatExistsAndKeepsEachEntrysOwnCopy) {
  std::vector<BackupRecord> records;
  // A source that does not exist is no error: the call returns nullopt and adds no record, so an
  // install onto an empty place has nothing to undo.
  EXPECT_EQ(backup_existing_file(game("missing.txt"), "s", "p", records), std::nullopt);
  EXPECT_EQ(backup_existing_folder(game("Interface/AddOns/Missing"), "s", "p", records), std::nullopt);
  EXPECT_THAT(records, IsEmpty());

  // Two entries with one name, one of them named like the index, and one entry backed up twice.
  files.write("wow/_retail_/A/config.lua", "a");
  files.write("wow/_retail_/B/config.lua", "b");
  files.write("wow/_retail_/backup.json", "not an index");
  ASSERT_EQ(backup_existing_file(game("A/config.lua"), "s", "p:1", records), std::nullopt);
  ASSERT_EQ(backup_existing_file(game("B/config.lua"), "s", "p:1", records), std::nullopt);
  ASSERT_EQ(backup_existing_file(game("backup.json"), "s", "p:1", records), std::nullopt);
  files.write("wow/_retail_/A/config.lua", "changed after the first copy");
  // The source was already copied under this stamp and package, so the call succeeds without a new
  // record and the first copy, "a", stays. Overwriting it would lose the content from before the
  // operation.
  ASSERT_EQ(backup_existing_file(game("A/config.lua"), "s", "p:1", records), std::nullopt);

  ASSERT_THAT(records, SizeIs(3));
  // The colon of the id "p:1" becomes an underscore in the folder name.
  EXPECT_EQ(records[0].backup_path, (backups_dir() / "s/p_1/config.lua").string());
  EXPECT_EQ(test_support::read_file(records[0].backup_path), "a");
  EXPECT_EQ(test_support::read_file(records[1].backup_path), "b");
  // The index will be written as backup.json in this same folder, so the copy of a game file with
  // that name must go elsewhere. Writing the index next and reading the copy again shows that
  // neither replaces the other.
  EXPECT_NE(records[2].backup_path, (backups_dir() / "s/p_1/backup.json").string());
  ASSERT_EQ(qm::install::write_backup_index("s", package("p:1", "P"), records), std::nullopt);
  EXPECT_EQ(test_support::read_file(records[2].backup_path), "not an index");
}

TEST_F(InstallBackups, WritesTheIndexPrettyWithItsKeysInOrder) {
  const std::vector<BackupRecord> records{{"directory", "/g/A", "/b/A"}};
  ASSERT_EQ(qm::install::write_backup_index("stamp", package("Pkg", "Package"), records), std::nullopt);
  EXPECT_EQ(test_support::read_file(backups_dir() / "stamp/Pkg/backup.json"),
            "{\n  \"packageId\": \"Pkg\",\n  \"packageName\": \"Package\",\n  \"records\": [\n    {\n"
            "      \"kind\": \"directory\",\n      \"originalPath\": \"/g/A\",\n      \"backupPath\": \"/b/A\"\n"
            "    }\n  ]\n}");
}

TEST_F(InstallBackups, RollbackRestoresExactlyWhatTheLatestOperationReplaced) {
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
  files.write("wow/_retail_/Interface/AddOns/Core/Old.lua", "old");
  files.write("wow/_retail_/Fonts/font.ttf", "old font");
  // Taken before the simulated install changes anything, as the state the rollback must bring
  // back.
  const auto before_addon = tree(game("Interface/AddOns/Core"));

  // An older operation that must not be the one restored.
  std::vector<BackupRecord> older;
  // The stamp of 2020 sorts before the one made below, so this set holds "old font" but is not the
  // latest.
  ASSERT_EQ(backup_existing_file(game("Fonts/font.ttf"), "20200101-000000-000-0000", "Older", older), std::nullopt);
  ASSERT_EQ(qm::install::write_backup_index("20200101-000000-000-0000", package("Older", "Older"), older), std::nullopt);
  files.write("wow/_retail_/Fonts/font.ttf", "between");

  const std::string stamp = qm::install::backup_timestamp();
  std::vector<BackupRecord> records;
  // Copies and index must be complete before the new files are written, because the rollback reads
  // just what they hold.
  ASSERT_EQ(backup_existing_folder(game("Interface/AddOns/Core"), stamp, "Core", records), std::nullopt);
  ASSERT_EQ(backup_existing_file(game("Fonts/font.ttf"), stamp, "Core", records), std::nullopt);
  ASSERT_EQ(qm::install::write_backup_index(stamp, package("Core", "Core Addon"), records), std::nullopt);
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 2\n");
  files.write("wow/_retail_/Interface/AddOns/Core/Added.lua", "new");
  files.write("wow/_retail_/Fonts/font.ttf", "new font");
  files.write("wow/_retail_/Fonts/other.ttf", "created by the install");

  const qm::OperationResult rolled = rollback_latest_body();
  // The count is the number of records restored: one folder and one file, however many files the
  // folder contains.
  EXPECT_EQ(rolled, (qm::OperationResult{true, "Rolled back Core Addon.", 2}));
  // The folder is replaced as a whole, not merged: Core.toc is back at version 1 and Added.lua is
  // gone.
  EXPECT_EQ(tree(game("Interface/AddOns/Core")), before_addon);
  // "between" was the content when the latest set was made, while "old font" would mean the older
  // set had been used.
  EXPECT_EQ(test_support::read_file(game("Fonts/font.ttf")), "between");
  // The install created this file where there was none, so no record covers it and the rollback
  // leaves it in place.
  EXPECT_TRUE(fs::exists(game("Fonts/other.ttf")));
  // The backup set stays, so the same operation is restored again.
  EXPECT_EQ(rollback_latest_body().message, "Rolled back Core Addon.");
}

// Walks through the stages in order, each adding to the folders of the one before: no backups at
// all, a set without an index, an index without records, an index that cannot be used, and one
// whose copy is missing.
TEST_F(InstallBackups, RollbackExplainsAMissingOrEmptyIndex) {
  EXPECT_EQ(rollback_latest_body(), qm::operation_failure("No backups were found."));
  fs::create_directories(backups_dir() / "20260101-000000-000-0000/pkg");
  EXPECT_EQ(rollback_latest_body(), qm::operation_failure("No rollback index was found."));
  files.write("appdata/Quillmarrow/Backups/20260101-000000-000-0000/pkg/backup.json",
              R"({"packageId":"pkg","packageName":"P","records":[]})");
  EXPECT_EQ(rollback_latest_body(), qm::operation_failure("Latest rollback index is empty."));
  // A later index without its name is unusable too.
  files.write("appdata/Quillmarrow/Backups/20270101-000000-000-0000/pkg/BACKUP.JSON",
              R"({"packageId":"pkg","records":[{"kind":"file","originalPath":"/x","backupPath":"/y"}]})");
  // The 2027 set is newer but lacks packageName, so it is passed over and the answer still comes
  // from the empty 2026 index.
  EXPECT_EQ(rollback_latest_body(), qm::operation_failure("Latest rollback index is empty."));
  // This index is complete and has the latest stamp, so it is chosen, and the restore itself then
  // fails on the missing copy.
  files.write("appdata/Quillmarrow/Backups/20280101-000000-000-0000/pkg/backup.json",
              R"({"packageId":"pkg","packageName":"P","records":[{"kind":"file","originalPath":")" +
                  game("x.txt").string() + R"(","backupPath":"/no/such/copy"}]})");
  EXPECT_THAT(rollback_latest_body().message, ::testing::StartsWith("Rollback failed: "));
}

TEST_F(InstallBackups, RollbackOfAFolderWhoseCopyIsGoneKeepsTheFolder) {
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 2\n");
  const std::vector<BackupRecord> records{
      {"directory", game("Interface/AddOns/Core").string(), (files.path() / "no/such/copy").string()}};
  ASSERT_EQ(qm::install::write_backup_index("20260101-000000-000-0000", package("core", "Core Addon"), records),
            std::nullopt);
  EXPECT_THAT(rollback_latest_body().message, ::testing::StartsWith("Rollback failed: "));
  // A restore that removed the current folder before finding its copy missing would leave the user
  // with neither, and this read would fail.
  EXPECT_EQ(test_support::read_file(game("Interface/AddOns/Core/Core.toc")), "## Version: 2\n");
}

TEST_F(InstallBackups, ListsNewestFirstThenByNameWithoutCreatingTheFolder) {
  EXPECT_THAT(qm::install::list_backups_body(), IsEmpty());
  // Listing only reads, so asking for backups before there are any must not leave a folder behind.
  EXPECT_FALSE(fs::exists(backups_dir()));
  const std::vector<BackupRecord> one{{"file", "/g/a", "/b/a"}};
  ASSERT_EQ(qm::install::write_backup_index("20260102-101500-250-0003", package("b", "beta"), one), std::nullopt);
  // Same stamp as beta but written after it, so Alpha coming first in the list is due to the name
  // and not to the order of writing.
  ASSERT_EQ(qm::install::write_backup_index("20260102-101500-250-0003", package("a", "Alpha"), one), std::nullopt);
  // A stamp without milliseconds and counter is still listed and dated, and so is a set with no
  // records.
  ASSERT_EQ(qm::install::write_backup_index("20250101-000000", package("c", "Old"), {}), std::nullopt);
  // Its stamp would put it at the top of the list, but the text is not valid JSON, so the set is
  // left out and three remain.
  files.write("appdata/Quillmarrow/Backups/20990101-000000-000-0000/broken/backup.json", "{");

  const auto listed = qm::install::list_backups_body();
  ASSERT_THAT(listed, SizeIs(3));
  EXPECT_EQ(listed[0].package_name, "Alpha");
  EXPECT_EQ(listed[1].package_name, "beta");
  EXPECT_EQ(listed[1].install_id, "20260102-101500-250-0003");
  EXPECT_EQ(listed[1].record_count, 1u);
  EXPECT_EQ(listed[1].path, (backups_dir() / "20260102-101500-250-0003/b").string());
  // The time comes from the stamp: 101500-250 reads as 10:15:00.25. Only the start is compared,
  // which leaves further digits and a zone suffix open.
  EXPECT_THAT(listed[1].created_at, ::testing::StartsWith("2026-01-02T10:15:00.25"));
  EXPECT_EQ(listed[2].package_name, "Old");
  EXPECT_THAT(listed[2].created_at, ::testing::StartsWith("2025-01-01T00:00:00"));
}

}  // namespace
}  // namespace install_tests
