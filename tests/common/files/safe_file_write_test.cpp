#include "common/files/safe_file_write.hpp"

#include "support/killed_writer.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

TEST(SafeFileWrite, ReplacesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path target = dir.path() / "new/parents/state.json";
  ASSERT_EQ(qm::write_file_atomically(target, "first"), std::nullopt);
  ASSERT_EQ(qm::write_file_atomically(target, "second, longer"), std::nullopt);
  EXPECT_EQ(test_support::read_file(target), "second, longer");
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

TEST(SafeFileWrite, AFailedWriteKeepsTheOldFile) {
  TempDir dir;
  const fs::path target = dir.path() / "state.json";
  ASSERT_EQ(qm::write_file_atomically(target, "kept"), std::nullopt);
  {
    // A writer that is never committed (a download cut short) leaves the target as it was.
    qm::AtomicFileWriter writer(target);
    ASSERT_EQ(writer.open(), std::nullopt);
    ASSERT_EQ(writer.append("half a fil"), std::nullopt);
  }
  EXPECT_EQ(test_support::read_file(target), "kept");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  // A target that is a folder cannot be replaced by a file.
  fs::create_directories(dir.path() / "folder");
  const auto error = qm::write_file_atomically(dir.path() / "folder", "x");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("(os error "), std::string::npos) << *error;
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
  // A parent that is a file cannot be created.
  EXPECT_TRUE(qm::write_file_atomically(target / "child.json", "x"));
}

TEST(SafeFileWrite, ASealedContentWaitsBesideTheTargetUntilCommittedAndGoesWhenNot) {
  TempDir dir;
  const fs::path target = dir.write("Saved.lua", "the old one");
  // Larger than one piece of the copy, so the pieces must join up.
  std::string tail;
  for (int line = 0; tail.size() < (std::size_t{1} << 19); ++line) tail += "line " + std::to_string(line) + "\n";
  const fs::path source = dir.write("elsewhere/tail.txt", tail);
  {
    qm::AtomicFileWriter never_committed(target);
    ASSERT_EQ(never_committed.open(), std::nullopt);
    ASSERT_EQ(never_committed.append("dropped"), std::nullopt);
    ASSERT_EQ(never_committed.seal(), std::nullopt);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);

  qm::AtomicFileWriter writer(target);
  ASSERT_EQ(writer.open(), std::nullopt);
  ASSERT_EQ(writer.append("head\n"), std::nullopt);
  ASSERT_EQ(writer.append_file(source), std::nullopt);
  ASSERT_EQ(writer.seal(), std::nullopt);
  qm::remove_abandoned_temporaries(target);  // a sealed content is still its writer's
  EXPECT_EQ(test_support::read_file(target), "the old one");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
  EXPECT_TRUE(writer.append("late"));  // nothing goes into a sealed content
  ASSERT_EQ(writer.commit(), std::nullopt);
  EXPECT_EQ(test_support::read_file(target), "head\n" + tail);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);

  // A source that cannot be read fails with the system's reason.
  qm::AtomicFileWriter unreadable(target);
  ASSERT_EQ(unreadable.open(), std::nullopt);
  EXPECT_EQ(unreadable.append_file(dir.path() / "missing"), "No such file or directory (os error 2)");
  EXPECT_EQ(unreadable.append_file(dir.path() / "elsewhere"), "Is a directory (os error 21)");
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

TEST(SafeFileWrite, ASweepRemovesOnlyTheTemporariesNoWriterWillFinish) {
  TempDir dir;
  const fs::path target = dir.path() / "Setup.run";
  const fs::path killed = test_support::leave_partial_of_killed_writer(target);
  const std::string own = ".Setup.run.tmp-" + std::to_string(::getpid()) + "-";
  // An earlier process that had this one's id left one behind; init still runs.
  dir.write(own + "4000000000", "stale");
  dir.write(".Setup.run.tmp-1-0", "a running process's");
  // Not temporaries of this target.
  dir.write(".Other.run.tmp-999999999-0", "another target's");
  dir.write(".Setup.run.tmp-x1-0", "not of that form");
  dir.write("Setup.run.tmp-999999999-0", "not hidden");
  qm::AtomicFileWriter writing(target);
  ASSERT_EQ(writing.open(), std::nullopt);
  ASSERT_EQ(writing.append("in progress"), std::nullopt);
  const std::vector<std::string> before = names_in(dir.path());
  const auto open_name = std::ranges::find_if(
      before, [&](const std::string& name) { return name.starts_with(own) && !name.ends_with("-4000000000"); });
  ASSERT_NE(open_name, before.end());

  qm::remove_abandoned_temporaries(target);

  std::vector<std::string> kept{".Other.run.tmp-999999999-0", ".Setup.run.tmp-1-0", ".Setup.run.tmp-x1-0",
                                "Setup.run.tmp-999999999-0", *open_name};
  std::ranges::sort(kept);
  EXPECT_EQ(names_in(dir.path()), kept) << "gone: " << killed.filename() << " and " << own << "4000000000";
  ASSERT_EQ(writing.commit(), std::nullopt) << "the open writer still finishes";
  EXPECT_EQ(test_support::read_file(target), "in progress");
}

}  // namespace
