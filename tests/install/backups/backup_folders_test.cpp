/*
 * Checks the folder walks beneath the backup features: finding index files and listing real
 * subfolders. An index counts two levels down, in an operation's package folder, whatever the case
 * of its name. Links are neither accepted nor followed, and a missing or unreadable folder
 * contributes nothing instead of failing the walk.
 */
#include "install/backups/backup_folders.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

// Takes its argument by value so that a result can be sorted in place. The walks promise no order,
// so comparisons need one.
std::vector<fs::path> sorted(std::vector<fs::path> paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(BackupFolders, IndexesAreFoundOnlyWhereTheBackupSetKeepsThem) {
  TempDir dir;
  dir.write("Backups/20250131-235959-123-0007/Foo/backup.json", "{}");
  dir.write("Backups/20250131-235959-124-0008/Bar/BACKUP.JSON", "{}");
  fs::create_symlink(dir.path() / "Backups/20250131-235959-123-0007/Foo/backup.json",
                     dir.path() / "Backups/backup.json");
  // A copy inside a backed-up add-on, an index behind a link, a linked stamp folder: no indexes.
  dir.write("Backups/20250131-235959-123-0007/Foo/Foo/backup.json", "{}");
  // The link sits beside the real "BACKUP.JSON" and differs from it in case, so this setup needs a
  // case-sensitive file system.
  fs::create_symlink(dir.path() / "Backups/20250131-235959-123-0007/Foo/backup.json",
                     dir.path() / "Backups/20250131-235959-124-0008/Bar/backup.json");
  // If this link were followed, the index in Foo would turn up a second time under "linked".
  fs::create_directory_symlink(dir.path() / "Backups/20250131-235959-123-0007", dir.path() / "Backups/linked");

  EXPECT_EQ(sorted(qm::install::find_backup_index_files(dir.path() / "Backups")),
            (std::vector<fs::path>{dir.path() / "Backups/20250131-235959-123-0007/Foo/backup.json",
                                   dir.path() / "Backups/20250131-235959-124-0008/Bar/BACKUP.JSON"}));
  EXPECT_TRUE(qm::install::find_backup_index_files(dir.path() / "missing").empty());
}

TEST(BackupFolders, RealFoldersLeaveOutLinksAndFiles) {
  TempDir dir;
  dir.write("Staging/a/file.txt", "");
  dir.write("Staging/plain.txt", "");
  fs::create_directories(dir.path() / "Staging/b");
  fs::create_directory_symlink(dir.path() / "Staging/a", dir.path() / "Staging/link");

  EXPECT_EQ(sorted(qm::install::real_folders_in(dir.path() / "Staging")),
            (std::vector<fs::path>{dir.path() / "Staging/a", dir.path() / "Staging/b"}));
  // A plain file in place of a folder gives an empty list, just as a missing path does.
  EXPECT_TRUE(qm::install::real_folders_in(dir.path() / "Staging/plain.txt").empty());
  EXPECT_TRUE(qm::install::real_folders_in(dir.path() / "missing").empty());
}

TEST(BackupFolders, AFolderThatCannotBeListedIsPassedOver) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder regardless of its permissions";
  TempDir dir;
  dir.write("Backups/20250131-235959-123-0007/Locked/backup.json", "{}");
  dir.write("Backups/20250131-235959-124-0008/Open/backup.json", "{}");
  // With no permissions the folder itself is still seen, but its contents cannot be listed.
  fs::permissions(dir.path() / "Backups/20250131-235959-123-0007/Locked", fs::perms::none);

  EXPECT_EQ(qm::install::find_backup_index_files(dir.path() / "Backups"),
            std::vector<fs::path>{dir.path() / "Backups/20250131-235959-124-0008/Open/backup.json"});
  // Gives the permissions back so that the folder can be emptied and deleted. The check above is
  // an EXPECT, so this line runs even when it fails.
  fs::permissions(dir.path() / "Backups/20250131-235959-123-0007/Locked", fs::perms::owner_all);
}

}  // namespace
