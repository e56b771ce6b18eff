// Operations stopped part-way, as a killed process leaves them on disk, made whole at start-up;
// the staging sweep; and the scan's view of a change that could not be made whole.
#include "install/transaction/operation_recovery.hpp"

#include "install/backups/install_backups.hpp"
#include "install/transaction/backup_rollback.hpp"
#include "install/transaction/game_folder_change.hpp"
#include "install/transaction/operations_under_way.hpp"
#include "json/codec.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::install::BackupIndex;
using qm::install::backups_dir;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kStamp = "20260301-101010-100-0001";

// Names in a folder that only an operation under way puts there.
std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".qm-") != std::string::npos) found.push_back(entry.path().filename());
  return found;
}

class OperationRecovery : public ::testing::Test {
 protected:
  OperationRecovery() {
    env.set("LOCALAPPDATA", (files.path() / "appdata").string());
    files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
    files.write("wow/_retail_/Interface/AddOns/Core/Old.lua", "old");
  }

  fs::path addons() const { return files.path() / "wow/_retail_/Interface/AddOns"; }
  fs::path core() const { return addons() / "Core"; }
  fs::path operation() const { return qm::install::operation_folder(kStamp, "Core"); }
  fs::path staged() const { return addons() / ".Core.qm-new-x"; }
  fs::path copy() const { return operation() / "Core"; }
  const std::map<std::string, std::string> old_tree{{"Core.toc", "## Version: 1\n"}, {"Old.lua", "old"}};
  const std::map<std::string, std::string> new_tree{
      {"Core.toc", "## Version: 2\n"}, {"New.lua", "new"}, {"Old.lua", "old"}};

  // The journal an update of Core writes, in `state`, with the new folder built beside the old.
  void journal(std::string_view state, bool staged_whole = true) {
    files.write("wow/_retail_/Interface/AddOns/.Core.qm-new-x/Core.toc", "## Version: 2\n");
    if (staged_whole) {
      files.write("wow/_retail_/Interface/AddOns/.Core.qm-new-x/New.lua", "new");
      files.write("wow/_retail_/Interface/AddOns/.Core.qm-new-x/Old.lua", "old");
    }
    BackupIndex index{"Core",
                      "Core Addon",
                      {{"directory", core().string(), copy().string()}},
                      std::string(state),
                      {{"directory", core().string(), staged().string(), copy().string(), false}}};
    ASSERT_EQ(qm::install::write_operation_index(operation(), "backup.json", index), std::nullopt);
  }
  BackupIndex index_on_disk() const {
    return *qm::json::decode<BackupIndex>(test_support::read_file(operation() / "backup.json"));
  }

  test_support::TempDir files;
  test_support::ScopedEnv env;
};

TEST_F(OperationRecovery, AnOperationStoppedWhilePreparingIsUndoneAndRollbackNeverReachesPastIt) {
  // An older finished operation of another add-on, which a rollback must not touch now.
  files.write("wow/_retail_/Interface/AddOns/Other/Other.toc", "other");
  const qm::install::GameFolderOperation older{qm::install::operation_folder("20200101-000000-000-0000", "Other"),
                                               "backup.json", "Other", "Other Addon", qm::install::OldEntries::back_up};
  ASSERT_EQ(qm::install::change_game_folder(older, {{addons() / "Other", true, {core()}, false, false}}).failure,
            std::nullopt);
  journal("preparing", /*staged_whole=*/false);

  const auto report = qm::install::recover_interrupted_operations();
  EXPECT_EQ(report.settled, 1u);
  EXPECT_THAT(report.failures, IsEmpty());
  EXPECT_EQ(test_support::file_tree(core()), old_tree);
  EXPECT_THAT(leftovers(addons()), IsEmpty());
  const BackupIndex undone = index_on_disk();
  EXPECT_EQ(undone.state, "undone");
  EXPECT_THAT(undone.records, IsEmpty());
  EXPECT_EQ(qm::install::rollback_latest_in(files.path() / "wow/_retail_"),
            qm::operation_failure("Latest rollback index is empty."));
  EXPECT_EQ(test_support::read_file(addons() / "Other/Core.toc"), "## Version: 1\n");
}

// Every point a swap can stop at: nothing moved yet, the old folder moved into the backup set,
// the new one in place but the index not yet finished.
TEST_F(OperationRecovery, AnOperationStoppedWhileSwappingIsFinishedFromAnyPoint) {
  for (int moved = 0; moved <= 2; ++moved) {
    SCOPED_TRACE(moved);
    fs::remove_all(files.path() / "appdata");
    fs::remove_all(core());
    files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
    files.write("wow/_retail_/Interface/AddOns/Core/Old.lua", "old");
    journal("swapping");
    if (moved >= 1) {
      fs::create_directories(copy().parent_path());
      fs::rename(core(), copy());
    }
    if (moved >= 2) fs::rename(staged(), core());

    EXPECT_EQ(qm::install::settle_operation(operation() / "backup.json"), std::nullopt);
    EXPECT_EQ(test_support::file_tree(core()), new_tree);
    EXPECT_EQ(test_support::file_tree(copy()), old_tree);
    EXPECT_THAT(leftovers(addons()), IsEmpty());
    EXPECT_FALSE(index_on_disk().under_way());
    EXPECT_EQ(qm::install::rollback_latest_in(files.path() / "wow/_retail_").message, "Rolled back Core Addon.");
    EXPECT_EQ(test_support::file_tree(core()), old_tree);
  }
}

TEST_F(OperationRecovery, AHandEditedJournalNamingAnotherFolderIsRefusedAndItsPackageNeverReadsReady) {
  files.write("elsewhere/Important/keep.txt", "mine");
  const fs::path target = files.path() / "elsewhere/Important";
  const fs::path trash = files.path() / "elsewhere/.Important.qm-old-x";
  BackupIndex index{
      "Evil", "Evil", {}, std::string("swapping"), {{"directory", target.string(), "", trash.string(), true}}};
  ASSERT_EQ(qm::install::write_operation_index(qm::install::operation_folder(kStamp, "Evil"), "backup.json", index),
            std::nullopt);

  const auto report = qm::install::recover_interrupted_operations();
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_THAT(report.failures[0], HasSubstr("is not an entry it may change"));
  EXPECT_EQ(test_support::read_file(target / "keep.txt"), "mine");

  qm::PackageStatus ready;
  ready.package.id = "Evil";
  ready.status = "Ready";
  ready.can_install = true;
  std::vector<qm::PackageStatus> rows{ready};
  qm::install::flag_changes_under_way(rows);
  EXPECT_EQ(rows[0].status, "Update Required");
  EXPECT_EQ(rows[0].action, "Update");
  EXPECT_EQ(rows[0].details, qm::install::kChangeUnderWayText);
  // A later change of the same package tries the earlier one again first, and refuses while it fails.
  const qm::install::GameFolderOperation next{qm::install::operation_folder("20260301-101010-100-0002", "Evil"),
                                              "backup.json", "Evil", "Evil", qm::install::OldEntries::back_up};
  EXPECT_THAT(qm::install::change_game_folder(next, {{core(), true, {}, false, false}}).failure,
              ::testing::Optional(HasSubstr("an earlier change to this package could not be finished")));
  EXPECT_TRUE(fs::exists(core()));
}

// Where the backup set lies on another file system, the old entry is copied there before the
// swap and the entry moved aside is deleted only after it.
TEST_F(OperationRecovery, ABackupSetOnAnotherFileSystemGetsACopyAndLeavesNothingBehind) {
  struct stat shm {
  }, here{};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(files.path().c_str(), &here) != 0 || shm.st_dev == here.st_dev)
    GTEST_SKIP() << "needs /dev/shm on a file system of its own";
  const fs::path other = fs::path("/dev/shm") / files.path().filename();
  fs::create_directories(other);
  env.set("LOCALAPPDATA", other.string());
  files.write("new/Core/Core.toc", "## Version: 2\n");
  files.write("new/Core/New.lua", "new");
  const qm::install::GameFolderOperation update{operation(), "backup.json", "Core", "Core Addon",
                                                qm::install::OldEntries::back_up};
  const auto outcome =
      qm::install::change_game_folder(update, {{core(), true, {files.path() / "new/Core"}, true, false}});
  EXPECT_EQ(outcome.failure, std::nullopt);
  EXPECT_EQ(test_support::file_tree(core()), new_tree);
  ASSERT_EQ(outcome.records.size(), 1u);
  EXPECT_EQ(test_support::file_tree(outcome.records[0].backup_path), old_tree);
  EXPECT_THAT(leftovers(addons()), IsEmpty());
  EXPECT_EQ(qm::install::rollback_latest_in(files.path() / "wow/_retail_").message, "Rolled back Core Addon.");
  EXPECT_EQ(test_support::file_tree(core()), old_tree);
  EXPECT_THAT(leftovers(addons()), IsEmpty());
  fs::remove_all(other);
}

// An update of an add-on folder that is a link to the player's own copy, stopped at any point:
// start-up leaves either the link or the new folder in place, the link (never what it points to)
// in the backup set, and the player's copy untouched; a rollback then puts the link back.
TEST_F(OperationRecovery, ALinkedAddonFolderStoppedAtAnyPointEndsAsItsLinkOrTheNewFolder) {
  const fs::path mine = files.path() / "mine/Core";
  files.write("mine/Core/Core.toc", "## Version: mine\n");
  const auto my_copy = test_support::entry_tree(mine);
  const struct {
    const char* state;
    int moved;
    bool copied_elsewhere;  // the backup set on another file system: a copy of the link, taken first
  } cases[] = {{"preparing", 0, false}, {"preparing", 0, true}, {"swapping", 0, false},
               {"swapping", 1, false},  {"swapping", 2, false}, {"swapping", 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.moved) + (c.copied_elsewhere ? " copied" : ""));
    fs::remove_all(files.path() / "appdata");
    fs::remove_all(core());
    fs::remove_all(addons() / ".Core.qm-old-x");
    fs::create_directory_symlink(mine, core());
    files.write("wow/_retail_/Interface/AddOns/.Core.qm-new-x/Core.toc", "## Version: 2\n");
    const fs::path aside = c.copied_elsewhere ? addons() / ".Core.qm-old-x" : copy();
    BackupIndex index{"Core",
                      "Core Addon",
                      {{"file", core().string(), copy().string()}},
                      std::string(c.state),
                      {{"file", core().string(), staged().string(), aside.string(), c.copied_elsewhere}}};
    ASSERT_EQ(qm::install::write_operation_index(operation(), "backup.json", index), std::nullopt);
    if (c.copied_elsewhere) fs::create_directory_symlink(mine, copy());
    if (c.moved >= 1) fs::rename(core(), aside);
    if (c.moved >= 2) fs::rename(staged(), core());

    EXPECT_EQ(qm::install::settle_operation(operation() / "backup.json"), std::nullopt);
    EXPECT_EQ(test_support::entry_tree(mine), my_copy);
    EXPECT_THAT(leftovers(addons()), IsEmpty());
    if (std::string_view(c.state) == "preparing") {
      EXPECT_EQ(fs::read_symlink(core()), mine);
      EXPECT_FALSE(fs::exists(fs::symlink_status(copy())));
      continue;
    }
    EXPECT_EQ(test_support::entry_tree(core()), (std::map<std::string, std::string>{{"Core.toc", "## Version: 2\n"}}));
    EXPECT_EQ(fs::read_symlink(copy()), mine);
    EXPECT_EQ(qm::install::rollback_latest_in(files.path() / "wow/_retail_").message, "Rolled back Core Addon.");
    EXPECT_EQ(fs::read_symlink(core()), mine);
    EXPECT_EQ(test_support::entry_tree(mine), my_copy);
  }
}

TEST_F(OperationRecovery, TheStagingSweepTakesOnlyStampFoldersOfInstalls) {
  files.write("appdata/Quillmarrow/Staging/Core/20260301-101010-100-00af/payload.zip", "zip");
  files.write("appdata/Quillmarrow/Staging/Core/notes.txt", "not ours to judge");
  files.write("appdata/Quillmarrow/Staging/Core/20260301-101010-100/x", "not a stamp");
  qm::install::sweep_staging();
  const fs::path staging = files.path() / "appdata/Quillmarrow/Staging";
  EXPECT_FALSE(fs::exists(staging / "Core/20260301-101010-100-00af"));
  EXPECT_TRUE(fs::exists(staging / "Core/notes.txt"));
  EXPECT_TRUE(fs::exists(staging / "Core/20260301-101010-100/x"));
}

}  // namespace
}  // namespace install_tests
