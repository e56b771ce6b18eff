/*
 * Checks how a running program is found by its image name, first in the real process table and
 * then in folders laid out like /proc. A live child process serves the first case; the others hand
 * ProcProcessList a root of their own, so its answers depend only on the files staged there.
 */
#include "platform/proc_process_list.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>

extern char** environ;

namespace {

using qm::platform::ProcProcessList;
using namespace std::string_literals;

// A real process started from a copy of sleep named like the game's executable.
class RunningImage {
 public:
  RunningImage(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path image = folder / name;
    std::filesystem::copy_file("/bin/sleep", image);
    std::filesystem::permissions(image, std::filesystem::perms::owner_all);
    const std::string path = image.string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("30"), nullptr};
    started_ = posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) == 0;
  }
  // A failed start can leave pid_ at 0, and kill(0, SIGKILL) would hit the test's whole process
  // group, hence the guard. waitpid reaps the child so that no zombie entry stays behind.
  ~RunningImage() {
    if (!started_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool started() const { return started_; }

 private:
  pid_t pid_ = 0;
  bool started_ = false;
};

TEST(ProcProcessList, FindsARunningImageByNameIgnoringCase) {
  test_support::TempDir temp;
  // Declared after temp, so the process is killed before the folder holding its image goes.
  RunningImage game(temp.path(), "Wow.exe");
  ASSERT_TRUE(game.started());
  ProcProcessList processes;
  EXPECT_TRUE(processes.image_running("Wow.exe"));
  EXPECT_TRUE(processes.image_running("WOW.EXE"));
  EXPECT_TRUE(qm::wow_is_running(processes));
  EXPECT_FALSE(processes.image_running("WowClassic.exe"));
}

TEST(ProcProcessList, ReadsTheWindowsPathWineGivesAsFirstArgument) {
  test_support::TempDir proc;
  proc.write("4242/comm", "wine64-preload\n");
  // The s suffix keeps the NUL bytes that separate arguments; a plain literal would end at the
  // first one. As comm names only the wine loader, the match has to come from the last part of
  // this backslash path.
  proc.write("4242/cmdline", "C:\\Program Files (x86)\\World of Warcraft\\_retail_\\Wow.exe\0-launch\0"s);
  proc.write("self/comm", "Wow.exe\n");  // not a process folder
  proc.write("77/comm", "bash\n");
  EXPECT_TRUE(ProcProcessList(proc.path()).image_running("wow.exe"));
  // With 4242 gone, self/comm still says Wow.exe, so a false answer shows that folders not named
  // by a number are passed over.
  std::filesystem::remove_all(proc.path() / "4242");
  EXPECT_FALSE(ProcProcessList(proc.path()).image_running("wow.exe"));
}

TEST(ProcProcessList, AnUnreadableProcessFolderMeansNotRunning) {
  EXPECT_FALSE(ProcProcessList("/nonexistent-proc-root").image_running("Wow.exe"));
}

}  // namespace
