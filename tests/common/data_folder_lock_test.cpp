// The data folder's lock: one holder at a time, named to the one it keeps out; free again once
// the holder is killed; never kept by a child process; a lock file of any other content names
// nobody; the system's reason when the folder or its lock file cannot be had.
#include "common/data_folder_lock.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <variant>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string host_name() {
  char name[HOST_NAME_MAX + 1] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

bool held(const qm::DataFolderLockAttempt& attempt) { return std::holds_alternative<qm::DataFolderLock>(attempt); }

// Who the attempt was told holds the lock; fails the test when it was not refused for that.
std::optional<pid_t> holder_named(const qm::DataFolderLockAttempt& attempt) {
  const auto* taken = std::get_if<qm::DataFolderTaken>(&attempt);
  EXPECT_NE(taken, nullptr) << "the lock was not refused as held elsewhere";
  return taken ? taken->holder : std::nullopt;
}

TEST(DataFolderLock, HasOneHolderAtATimeAndNamesIt) {
  test_support::TempDir home;
  const fs::path folder = home.path() / "share/Quillmarrow";
  std::optional<qm::DataFolderLockAttempt> first(qm::DataFolderLock::take(folder));
  ASSERT_TRUE(held(*first)) << "the missing folder is created and locked";
  EXPECT_EQ(test_support::read_file(folder / "instance.lock"), std::to_string(getpid()) + " " + host_name() + "\n");

  // Another open of the file is another holder, even in this process.
  EXPECT_EQ(holder_named(qm::DataFolderLock::take(folder)), getpid());
  EXPECT_EQ(qm::already_running_text(getpid()),
            "Quillmarrow is already running for this data folder (process " + std::to_string(getpid()) + ").");

  first.reset();
  EXPECT_TRUE(held(qm::DataFolderLock::take(folder)));
}

TEST(DataFolderLock, IsFreeAgainOnceItsHolderIsKilled) {
  test_support::TempDir home;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const qm::DataFolderLockAttempt attempt = qm::DataFolderLock::take(home.path());
    const char taken = held(attempt) ? 'y' : 'n';
    [[maybe_unused]] const ssize_t written = write(ready[1], &taken, 1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  close(ready[0]);
  ASSERT_EQ(taken, 'y');

  EXPECT_EQ(holder_named(qm::DataFolderLock::take(home.path())), child);
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_TRUE(held(qm::DataFolderLock::take(home.path())));
}

TEST(DataFolderLock, IsNeverKeptByAChildProcess) {
  test_support::TempDir home;
  std::optional<qm::DataFolderLockAttempt> lock(qm::DataFolderLock::take(home.path()));
  ASSERT_TRUE(held(*lock));
  // Started the way WebKit or an installer start theirs: every descriptor not marked close-on-exec
  // goes along.
  pid_t child = 0;
  char sleep[] = "/bin/sleep";
  char seconds[] = "60";
  char* argv[] = {sleep, seconds, nullptr};
  ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ), 0);

  lock.reset();
  EXPECT_TRUE(held(qm::DataFolderLock::take(home.path()))) << "the child still holds the lock";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST(DataFolderLock, NamesAHolderOnlyFromARecordOfThisMachine) {
  test_support::TempDir home;
  const auto lock = qm::DataFolderLock::take(home.path());
  ASSERT_TRUE(held(lock));
  const std::string host = host_name();
  const struct {
    std::string record;
    std::optional<pid_t> named;
  } cases[] = {
      {"4242 " + host + "\n", 4242},
      {"4242 another-machine\n", std::nullopt},
      {"4242 " + host, std::nullopt},
      {"", std::nullopt},
      {"0 " + host + "\n", std::nullopt},
      {"-7 " + host + "\n", std::nullopt},
      {"42x " + host + "\n", std::nullopt},
      {"99999999999 " + host + "\n", std::nullopt},
      {"4242 " + host + std::string(200, 'x') + "\n", std::nullopt},
  };
  for (const auto& [record, named] : cases) {
    // Rewritten in place: the held lock stays on the same file.
    std::ofstream(home.path() / "instance.lock", std::ios::binary | std::ios::trunc) << record;
    EXPECT_EQ(holder_named(qm::DataFolderLock::take(home.path())), named) << record;
  }
}

TEST(DataFolderLock, GivesTheSystemsReasonWhenTheFolderOrItsFileCannotBeHad) {
  test_support::TempDir home;
  home.write("file", "not a folder");
  fs::create_directories(home.path() / "linked");
  fs::create_symlink(home.path() / "elsewhere.lock", home.path() / "linked/instance.lock");
  const struct {
    fs::path folder;
    std::string reason;
  } cases[] = {
      {home.path() / "file/Quillmarrow", "Not a directory (os error 20)"},
      {home.path() / "linked", "Too many levels of symbolic links (os error 40)"},
  };
  for (const auto& [folder, reason] : cases) {
    const auto attempt = qm::DataFolderLock::take(folder);
    const auto* failure = std::get_if<qm::Failure>(&attempt);
    ASSERT_NE(failure, nullptr) << folder;
    EXPECT_EQ(failure->text, reason);
  }
  EXPECT_FALSE(fs::exists(home.path() / "elsewhere.lock")) << "nothing is made behind the link";
}

}  // namespace
