// Removing retired items from a real temporary game folder, with their backups.
#include "install/cleanup/retired_item_removal.hpp"

#include "install/backups/install_backups.hpp"
#include "install/transaction/backup_rollback.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::InstallTarget;
using qm::OperationResult;
using qm::RetiredItem;
using qm::install::cleanup_retired_package;

RetiredItem old_tools(std::string kind, std::vector<InstallTarget> targets) {
  RetiredItem item;
  item.id = "OldTools";
  item.name = "Old Tools";
  item.kind = std::move(kind);
  item.install_targets = std::move(targets);
  return item;
}

// The path is left blank, so without a folder name the target falls back to the item's id,
// OldTools.
InstallTarget folder_target(std::optional<std::string> folder, std::vector<std::string> expected = {},
                            bool multi = false) {
  return {"addon", "", std::move(folder), std::nullopt, std::move(expected), multi};
}

// Removals run against real files in a temporary game folder, with the backups kept below the same
// temporary root. Tests compare the returned record with what is left on disk and with the number
// of backup indexes, so a refusal can be shown to have changed nothing.
class RetiredItemRemoval : public ::testing::Test {
 protected:
  RetiredItemRemoval() {
    env.set("LOCALAPPDATA", (files.path() / "appdata").string());
    // Made up front, so that the game folder exists even in tests that write no files into it.
    fs::create_directories(retail());
  }
  fs::path retail() const { return files.path() / "wow/_retail_"; }
  std::optional<qm::wow_path::GameFolder> game_folder() const {
    return qm::wow_path::GameFolder::named_by(retail().string());
  }
  // Counts the backup.json files at any depth, which comes to one for a removal however many paths
  // it backed up.
  std::size_t index_count() const {
    std::size_t count = 0;
    // Iterating over a missing directory would throw, and after a refusal the backups folder may
    // not exist.
    if (!fs::exists(qm::install::backups_dir())) return 0;
    for (const auto& entry : fs::recursive_directory_iterator(qm::install::backups_dir()))
      count += entry.path().filename() == "backup.json";
    return count;
  }

  test_support::TempDir files;
  test_support::ScopedEnv env;
};

TEST_F(RetiredItemRemoval, RemovesFoldersAndFilesAfterBackingThemUpAndCanBeRolledBack) {
  files.write("wow/_retail_/Interface/AddOns/OldTools/OldTools.toc", "## Version: 1\n");
  files.write("wow/_retail_/Interface/AddOns/OldTools_Raids/OldTools_Raids.toc", "");
  files.write("wow/_retail_/Interface/icons/old.blp", "icon");
  // The first target names two folders: OldTools, by falling back to the id, and OldTools_Raids,
  // from its expected file. The second names one icon that exists and one that was never
  // installed; the missing one is passed over and does not fail the removal.
  const RetiredItem item =
      old_tools("addon", {folder_target(std::nullopt, {"Interface/AddOns/OldTools_Raids/OldTools_Raids.toc"}, true),
                          {"icons", "", std::nullopt, std::nullopt, {"old.blp", "never-installed.blp"}, false}});

  EXPECT_EQ(cleanup_retired_package(item, game_folder()),
            (OperationResult{true, "Removed \u2068Old Tools\u2069. A backup was created before cleanup.", 3}));
  EXPECT_FALSE(fs::exists(retail() / "Interface/AddOns/OldTools"));
  EXPECT_FALSE(fs::exists(retail() / "Interface/AddOns/OldTools_Raids"));
  EXPECT_FALSE(fs::exists(retail() / "Interface/icons/old.blp"));
  // The backup count of 3 stands for two folders and one icon, yet they share one index, so a
  // single rollback restores them together.
  EXPECT_EQ(index_count(), 1u);

  EXPECT_EQ(qm::install::rollback_latest_in(retail()).message, "Rolled back Old Tools.");
  EXPECT_EQ(test_support::read_file(retail() / "Interface/AddOns/OldTools/OldTools.toc"), "## Version: 1\n");
  EXPECT_EQ(test_support::read_file(retail() / "Interface/icons/old.blp"), "icon");
}

TEST_F(RetiredItemRemoval, RefusesWhatTheDesktopMustNotOrCannotRemove) {
  files.write("wow/_retail_/Interface/AddOns/OldTools/OldTools.toc", "");
  // Each case stops at a different check. The kind is refused even though OldTools is on disk,
  // with case and blanks ignored. Metadata that is not precise is refused next, with its own
  // message for multi-folder add-ons. The last item has no targets, so removal has no path to act
  // on, although a folder bearing its id exists.
  const struct {
    RetiredItem item;
    const char* message;
  } cases[] = {
      {old_tools(" Preset", {folder_target("OldTools")}),
       "\u2068Old Tools\u2069 cannot be removed by the desktop cleanup action."},
      {old_tools("WEAKAURA", {}), "\u2068Old Tools\u2069 cannot be removed by the desktop cleanup action."},
      {old_tools("asset", {{"icons", "", std::nullopt, std::nullopt, {}, false}}),
       "\u2068Old Tools\u2069 cleanup is blocked because retired metadata does not describe precise removable "
       "targets."},
      {old_tools("addon", {folder_target("OldTools", {}, true)}),
       "\u2068Old Tools\u2069 cleanup is blocked because retired multi-folder metadata does not enumerate every addon "
       "folder."},
      {old_tools("addon", {folder_target("Missing")}), "\u2068Old Tools\u2069 was not found on disk."},
      {old_tools("addon", {}), "\u2068Old Tools\u2069 was not found on disk."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cleanup_retired_package(c.item, game_folder()), qm::operation_failure(c.message));
  EXPECT_TRUE(fs::exists(retail() / "Interface/AddOns/OldTools/OldTools.toc"));
  // Refusals come before any backup is made, so no index is left for a later rollback to pick up.
  EXPECT_EQ(index_count(), 0u);
}

// Without a game folder the item's own refusals still answer, and nothing of it is on disk.
TEST_F(RetiredItemRemoval, WithoutAGameFolderNothingIsFound) {
  files.write("wow/_retail_/Interface/AddOns/OldTools/OldTools.toc", "");
  // The checks on kind and metadata need no game folder and keep their own messages. An item that
  // passes both ends as not found, even though its folder is really there.
  const struct {
    RetiredItem item;
    const char* message;
  } cases[] = {
      {old_tools("preset", {folder_target("OldTools")}),
       "\u2068Old Tools\u2069 cannot be removed by the desktop cleanup action."},
      {old_tools("addon", {folder_target("OldTools", {}, true)}),
       "\u2068Old Tools\u2069 cleanup is blocked because retired multi-folder metadata does not enumerate every addon "
       "folder."},
      {old_tools("addon", {folder_target("OldTools")}), "\u2068Old Tools\u2069 was not found on disk."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cleanup_retired_package(c.item, std::nullopt), qm::operation_failure(c.message));
  EXPECT_TRUE(fs::exists(retail() / "Interface/AddOns/OldTools/OldTools.toc"));
  EXPECT_EQ(index_count(), 0u);
}

TEST_F(RetiredItemRemoval, NeverDeletesOutsideTheGameFolderOrTheFolderItself) {
  files.write("outside/Keep/Keep.toc", "");
  files.write("outside/keep.txt", "");
  fs::create_directories(retail() / "Interface/AddOns");
  // The link sits inside AddOns but leads to a folder outside the game, so following it would
  // delete files that are not the game's.
  fs::create_directory_symlink(files.path() / "outside/Keep", retail() / "Interface/AddOns/Linked");
  // Three ways out: a link, a path that climbs, and "." for the game folder itself. From
  // wow/_retail_, "../../outside" arrives at the real outside folder, so keep.txt exists and would
  // be lost if the path were followed.
  const RetiredItem item =
      old_tools("addon", {folder_target("Linked"),
                          {"file", "../../outside", std::nullopt, std::nullopt, {"keep.txt"}, false},
                          {"config", ".", std::nullopt, std::nullopt, {}, false}});
  // The path that climbs out names nothing removable, so the item is refused as a whole.
  EXPECT_EQ(cleanup_retired_package(item, game_folder()),
            qm::operation_failure("\u2068Old Tools\u2069 cleanup is blocked because retired metadata does not describe "
                                  "precise removable targets."));
  EXPECT_TRUE(fs::exists(files.path() / "outside/Keep/Keep.toc"));
  EXPECT_TRUE(fs::exists(files.path() / "outside/keep.txt"));
  EXPECT_TRUE(fs::is_directory(retail()));
}

TEST_F(RetiredItemRemoval, ABlockedLaterTargetLeavesTheEarlierOnesInPlace) {
  files.write("wow/_retail_/Interface/AddOns/OldTools/OldTools.toc", "");
  // The removable folder comes first and the target without a file list second. The paths of every
  // target are worked out before anything is deleted, so the second one blocks the first as well.
  const RetiredItem item =
      old_tools("addon", {folder_target("OldTools"), {"icons", "", std::nullopt, std::nullopt, {}, false}});
  EXPECT_EQ(cleanup_retired_package(item, game_folder()),
            qm::operation_failure("\u2068Old Tools\u2069 cleanup is blocked because retired metadata does not describe "
                                  "precise removable targets."));
  EXPECT_TRUE(fs::exists(retail() / "Interface/AddOns/OldTools/OldTools.toc"));
  EXPECT_EQ(index_count(), 0u);
}

// A folder nothing may change, not even root, for as long as the object lives.
class ImmutableFolder {
 public:
  // The flag is set through an open descriptor of the folder; opening it read-only is enough, as
  // the ioctl calls work on its inode flags.
  explicit ImmutableFolder(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
    int flags = 0;
    // The present flags are read first so that the others survive the write. The comma expression
    // adds the bit and yields true, which keeps the chain going. If the open or either ioctl
    // fails, held_ stays false; setting this flag takes a file system that supports it and the
    // CAP_LINUX_IMMUTABLE capability.
    held_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0 && ((flags |= FS_IMMUTABLE_FL), true) &&
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ~ImmutableFolder() {
    int flags = 0;
    // The flag is cleared only if this object set it, on freshly read flags so that other bits
    // stay. Left in place, it would keep the temporary folder from being deleted.
    if (held_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

// A removal that stops part-way keeps what it removed recorded, so a rollback brings it back.
TEST_F(RetiredItemRemoval, ARemovalStoppedPartWayIndexesWhatItRemoved) {
  files.write("wow/_retail_/Interface/AddOns/OldTools/OldTools.toc", "## Version: 1\n");
  files.write("wow/_retail_/Fonts/locked/old.ttf", "font");
  // The order of the targets makes the removal partial: the add-on folder goes first, and the font
  // in the locked folder then cannot be deleted.
  const RetiredItem item = old_tools(
      "addon", {folder_target("OldTools"), {"file", "Fonts/locked", std::nullopt, std::nullopt, {"old.ttf"}, false}});
  // Declared outside the block so that the result outlives the lock. The folder is writable again
  // before the checks and the rollback below.
  std::optional<OperationResult> result;
  {
    const ImmutableFolder locked(retail() / "Fonts/locked");
    // The skip returns from the test, and the lock's destructor still runs on the way out.
    if (!locked.held()) GTEST_SKIP() << "needs a file system that can make a folder immutable";
    result = cleanup_retired_package(item, game_folder());
  }
  // Deleting from an immutable folder fails with EPERM, which is error 1 on Linux.
  EXPECT_EQ(*result,
            qm::operation_failure("\u2068Old Tools\u2069 cleanup failed: Operation not permitted (os error 1)"));
  EXPECT_FALSE(fs::exists(retail() / "Interface/AddOns/OldTools"));
  EXPECT_EQ(test_support::read_file(retail() / "Fonts/locked/old.ttf"), "font");
  // The index is written despite the failure; without it the folder already removed could not be
  // found for the rollback.
  EXPECT_EQ(index_count(), 1u);
  EXPECT_EQ(qm::install::rollback_latest_in(retail()).message, "Rolled back Old Tools.");
  EXPECT_EQ(test_support::read_file(retail() / "Interface/AddOns/OldTools/OldTools.toc"), "## Version: 1\n");
}

}  // namespace
}  // namespace install_tests
