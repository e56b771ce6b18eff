// Copies of one file or link on real files: what a copy keeps, and where it never writes.
#include "common/files/file_copy.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempDir;

// Covers a plain copy, a copy onto an existing link and the copy of a link itself.
TEST(FileCopy, KeepsTheBytesAndPermissionsAndNeverWritesThroughALinkAtTheTarget) {
  TempDir dir;
  const fs::path source = dir.write("source.lua", "-- saved");
  // Read-only for owner and group is not what a newly created file would normally get, so a copy
  // that forgot the permissions would be noticed. It also means the target has to be filled
  // although its final permissions forbid writing.
  fs::permissions(source, fs::perms::owner_read | fs::perms::group_read);
  ASSERT_EQ(qm::copy_file_whole(source, dir.path() / "copy.lua", qm::ExistingEntry::fail), std::nullopt);
  EXPECT_EQ(read_file(dir.path() / "copy.lua"), "-- saved");
  EXPECT_EQ(fs::status(dir.path() / "copy.lua").permissions(), fs::perms::owner_read | fs::perms::group_read);

  // A link at the target is replaced as the link; the file it points to stays the player's.
  const fs::path theirs = dir.write("theirs.lua", "theirs");
  fs::create_symlink(theirs, dir.path() / "linked.lua");
  // Opening the target for writing would follow the link and overwrite the player's file, so the
  // link itself has to give way to a new file.
  ASSERT_EQ(qm::copy_file_whole(source, dir.path() / "linked.lua", qm::ExistingEntry::replace), std::nullopt);
  EXPECT_FALSE(fs::is_symlink(dir.path() / "linked.lua"));
  EXPECT_EQ(read_file(dir.path() / "linked.lua"), "-- saved");
  EXPECT_EQ(read_file(theirs), "theirs");

  // The link's target is relative and need not exist. The copy must carry the same text, neither
  // resolved nor followed.
  fs::create_symlink("../somewhere", dir.path() / "link");
  ASSERT_EQ(qm::copy_file_or_link(dir.path() / "link", dir.path() / "link-copy", qm::ExistingEntry::fail),
            std::nullopt);
  EXPECT_EQ(fs::read_symlink(dir.path() / "link-copy"), "../somewhere");
}

TEST(FileCopy, FailsWithTheSystemsReasonAndLeavesNoTarget) {
  TempDir dir;
  const fs::path source = dir.write("source.lua", "new");
  dir.write("taken.lua", "kept");
  fs::create_directories(dir.path() / "folder");
  // Replacing covers files and links but not folders: a folder at the target fails just as a file
  // does when nothing may be replaced.
  const struct {
    fs::path source;
    fs::path target;
    qm::ExistingEntry existing;
    const char* failure;
  } cases[] = {
      {source, dir.path() / "taken.lua", qm::ExistingEntry::fail, "File exists (os error 17)"},
      {source, dir.path() / "folder", qm::ExistingEntry::replace, "File exists (os error 17)"},
      {dir.path() / "folder", dir.path() / "from-folder", qm::ExistingEntry::fail, "Is a directory (os error 21)"},
      {dir.path() / "missing", dir.path() / "from-missing", qm::ExistingEntry::fail,
       "No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(qm::copy_file_whole(c.source, c.target, c.existing), std::string(c.failure));
  }
  // A failed copy leaves what was there untouched and no partial file under a new name.
  EXPECT_EQ(read_file(dir.path() / "taken.lua"), "kept");
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
  EXPECT_FALSE(fs::exists(dir.path() / "from-folder"));
  EXPECT_FALSE(fs::exists(dir.path() / "from-missing"));
}

}  // namespace
