/*
 * Checks where the app keeps its data, how files are replaced whole, and how local times are
 * written and read back. The folder and time tests steer the code through environment variables,
 * set by scoped objects, so the order in which those objects live and end matters. The file tests
 * work in a temporary folder and count or list its names afterwards, since a leftover temporary
 * file shows up there and nowhere in a return value.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/app_data_dir.hpp"
#include "common/local_time.hpp"
#include "common/safe_file_write.hpp"
#include "support/killed_writer.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using test_support::TempDir;

using test_support::ScopedEnv;

// Four blocks go down the order of preference: LOCALAPPDATA, XDG_DATA_HOME, .local/share under
// HOME, and last the system's temporary folder. The blocks end one case's variables before the
// next case begins.
TEST(AppDataDir, FollowsTheEnvironmentAndCreatesNothing) {
  TempDir dir;
  {
    ScopedEnv local("LOCALAPPDATA", (dir.path() / "Local").c_str());
    EXPECT_EQ(qm::app_data_dir(), dir.path() / "Local/Quillmarrow");
  }
  {
    ScopedEnv local("LOCALAPPDATA", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", (dir.path() / "xdg").c_str());
    EXPECT_EQ(qm::app_data_dir(), dir.path() / "xdg/Quillmarrow");
  }
  {
    // An empty variable counts as unset and a relative XDG path is skipped, so both fall through
    // to HOME.
    ScopedEnv local("LOCALAPPDATA", "");
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", dir.path().c_str());
    EXPECT_EQ(qm::app_data_dir(), dir.path() / ".local/share/Quillmarrow");
  }
  {
    ScopedEnv local("LOCALAPPDATA", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(qm::app_data_dir(), fs::temp_directory_path() / "Quillmarrow");
  }
  // The path is merely computed; making the folder is left to whoever writes into it.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The first write also makes the missing parent folders, the second replaces the file.
TEST(SafeFileWrite, ReplacesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path target = dir.path() / "new/parents/state.json";
  ASSERT_EQ(qm::write_file_atomically(target, "first"), std::nullopt);
  ASSERT_EQ(qm::write_file_atomically(target, "second, longer"), std::nullopt);
  EXPECT_EQ(test_support::read_file(target), "second, longer");
  // One name in the folder means the temporary files of both writes are gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

// Covers a write given up halfway and two writes that cannot succeed; in the first two cases the
// old file or folder is looked at again afterwards.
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
  // The writer was destroyed at the brace above, and that is where its temporary file went.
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

// The names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

// The sweep judges by name: a dot, the target's name, ".tmp-", a process id, "-" and a number. It
// removes those of a process that has ended, and those with this process's id that no open writer
// here holds.
TEST(SafeFileWrite, ASweepRemovesOnlyTheTemporariesNoWriterWillFinish) {
  TempDir dir;
  const fs::path target = dir.path() / "Setup.run";
  const fs::path killed = test_support::leave_partial_of_killed_writer(target);
  const std::string own = ".Setup.run.tmp-" + std::to_string(::getpid()) + "-";
  // An earlier process that had this one's id left one behind; init still runs.
  dir.write(own + "4000000000", "stale");
  // Process 1 runs as long as the system does, so its file must be taken for one still being
  // written.
  dir.write(".Setup.run.tmp-1-0", "a running process's");
  // Not temporaries of this target.
  dir.write(".Other.run.tmp-999999999-0", "another target's");
  dir.write(".Setup.run.tmp-x1-0", "not of that form");
  dir.write("Setup.run.tmp-999999999-0", "not hidden");
  qm::AtomicFileWriter writing(target);
  ASSERT_EQ(writing.open(), std::nullopt);
  ASSERT_EQ(writing.append("in progress"), std::nullopt);
  const std::vector<std::string> before = names_in(dir.path());
  // Finds the open writer's own file. The stale one has the same beginning, so it is told apart by
  // its number.
  const auto open_name = std::ranges::find_if(
      before, [&](const std::string& name) { return name.starts_with(own) && !name.ends_with("-4000000000"); });
  ASSERT_NE(open_name, before.end());

  qm::remove_abandoned_temporaries(target);

  // Two names are missing from this list on purpose: the killed writer's file and the stale one
  // with this process's id.
  std::vector<std::string> kept{".Other.run.tmp-999999999-0", ".Setup.run.tmp-1-0", ".Setup.run.tmp-x1-0",
                                "Setup.run.tmp-999999999-0", *open_name};
  std::ranges::sort(kept);
  EXPECT_EQ(names_in(dir.path()), kept) << "gone: " << killed.filename() << " and " << own << "4000000000";
  ASSERT_EQ(writing.commit(), std::nullopt) << "the open writer still finishes";
  EXPECT_EQ(test_support::read_file(target), "in progress");
}

// A UTC instant from a day and the time since its midnight.
qm::SystemNanos utc(sys_days day, nanoseconds time) { return time_point_cast<nanoseconds>(day) + time; }

// Berlin is one hour ahead of UTC in winter, so 22:59:59 becomes 23:59:59 on the same day, and two
// hours ahead in July. The folder stamp cuts the fraction to 123 milliseconds, while RFC 3339
// keeps all nine digits and leaves out a fraction of zero.
TEST(LocalTime, FolderStampsAndOffsetsInTheLocalZone) {
  ScopedEnv zone("TZ", "Europe/Berlin");
  const auto winter = utc(2025y / January / 31, 22h + 59min + 59s + 123456789ns);  // 23:59:59.123 local
  EXPECT_EQ(qm::format_folder_stamp_with_millis(winter), "20250131-235959-123");
  EXPECT_EQ(qm::format_folder_stamp(winter), "20250131-235959");
  EXPECT_EQ(qm::format_rfc3339_local(winter), "2025-01-31T23:59:59.123456789+01:00");
  EXPECT_EQ(qm::format_rfc3339_local(utc(2025y / July / 1, 10h)), "2025-07-01T12:00:00+02:00");

  // This offset is not a whole hour: 12:00 less 3:30 is 08:30. Objects end in reverse order, so
  // this one goes before the Berlin one.
  ScopedEnv west("TZ", "America/St_Johns");
  EXPECT_EQ(qm::format_rfc3339_local(utc(2025y / January / 31, 12h)), "2025-01-31T08:30:00-03:30");
}

// Reading a stamp back gives the instant at the precision it was written in: milliseconds with the
// last part, whole seconds without it.
TEST(LocalTime, StampsNameOneInstantOrNone) {
  ScopedEnv zone("TZ", "Europe/Berlin");
  EXPECT_EQ(qm::parse_local_folder_stamp("20250131-235959-123"), utc(2025y / January / 31, 22h + 59min + 59s + 123ms));
  EXPECT_EQ(qm::parse_local_folder_stamp("20250131-235959"), utc(2025y / January / 31, 22h + 59min + 59s));
  // On 30 March 2025 Berlin went from 02:00 straight to 03:00, so 02:30 did not occur. On 26
  // October 02:30 came twice, at 00:30 and 01:30 UTC, and neither is chosen. The last stamp has
  // text left over after its milliseconds.
  const char* no_instant[] = {
      "20250330-023000",     // skipped when the clocks go forward
      "20251026-023000",     // repeated when they go back
      "20250231-120000",     // no such day
      "20250131-246000",     // no such time
      "20250131-235959-12",  // two millisecond digits
      "20250131_235959",     // wrong separator
      "2025013a-235959",     // not digits
      "20250131-235959-123-0007",
  };
  for (const char* stamp : no_instant) EXPECT_EQ(qm::parse_local_folder_stamp(stamp), std::nullopt) << stamp;
}

}  // namespace
