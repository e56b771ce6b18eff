// The installer scripts/package makes: it installs into an empty prefix, replaces an installed
// version by switching one link, leaves the installed version as it was when it fails before
// that switch, waits for the app that handed an update over to end, and starts the new version
// unless told not to.
#include "support/installer_packages.hpp"
#include "support/private_session_bus.hpp"
#include "support/temp_dir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace {

namespace fs = std::filesystem;
using test_support::built_installer;
using test_support::current_tree;
using test_support::kCurrentVersion;
using test_support::kNextVersion;
using test_support::run_installer;

// The names in a folder, hidden ones included.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

class Installer : public testing::Test {
 protected:
  fs::path apps() const { return prefix / "lib/quillmarrow"; }
  std::string installed_version() const {
    return test_support::release_version(prefix / "share/metainfo/com.tallowbrink.quillmarrow.metainfo.xml");
  }

  test_support::TempDir home;
  fs::path prefix = home.path() / "prefix";
};

TEST_F(Installer, InstallsIntoAnEmptyPrefixThenReplacesTheVersionThere) {
  auto run = run_installer(built_installer(kCurrentVersion), prefix);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("Quillmarrow " + kCurrentVersion + " is installed in " + prefix.string()),
            std::string::npos)
      << run.output;
  EXPECT_EQ(current_tree(prefix), kCurrentVersion);
  EXPECT_EQ(installed_version(), kCurrentVersion);
  EXPECT_EQ(test_support::run_program({(prefix / "bin/quillmarrow").string(), "--version"}).exit_code, 0);

  // The menu entry of a version that named it after the command: the new one takes its place.
  const fs::path old_entry = prefix / "share/applications/quillmarrow.desktop";
  home.write(
      "prefix/share/applications/quillmarrow.desktop",
      "[Desktop Entry]\nType=Application\nName=Quillmarrow\nTryExec=" + (prefix / "bin/quillmarrow").string() + "\n");
  run = run_installer(built_installer(kNextVersion), prefix);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_FALSE(fs::exists(old_entry)) << "the menu would show the app twice";
  EXPECT_TRUE(fs::exists(prefix / "share/applications/com.tallowbrink.quillmarrow.desktop"));
  EXPECT_EQ(current_tree(prefix), kNextVersion);
  EXPECT_EQ(installed_version(), kNextVersion);
  EXPECT_EQ(names_in(apps()), (std::vector<std::string>{".install.lock", kNextVersion, "current"}))
      << "the replaced tree is gone";
  EXPECT_TRUE(fs::exists(apps() / kNextVersion / "resources/manifest.sample.json"));

  // The same version again goes into a tree of its own, then takes over from the first.
  run = run_installer(built_installer(kNextVersion), prefix);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  ASSERT_TRUE(current_tree(prefix));
  EXPECT_TRUE(current_tree(prefix)->starts_with(kNextVersion + "-")) << *current_tree(prefix);
  EXPECT_EQ(names_in(apps()).size(), 3u);
}

TEST_F(Installer, LeavesTheInstalledVersionAsItWasWhenItFailsBeforeTheSwitch) {
  ASSERT_EQ(run_installer(built_installer(kCurrentVersion), prefix).exit_code, 0);
  const std::string entry_before =
      test_support::read_file(prefix / "share/applications/com.tallowbrink.quillmarrow.desktop");
  const auto tree_before = names_in(apps() / kCurrentVersion);
  // What an installer killed while unpacking leaves, for the next one to clear.
  fs::create_directories(apps() / ".incoming-Killed1/resources");

  const fs::path broken = home.path() / "broken.run";
  test_support::write_cut_short(built_installer(kNextVersion), broken);
  const auto run = run_installer(broken, prefix);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("The installer is damaged: its archive could not be unpacked. The installed Quillmarrow "
                            "is unchanged."),
            std::string::npos)
      << run.output;

  EXPECT_EQ(current_tree(prefix), kCurrentVersion);
  EXPECT_EQ(names_in(apps()), (std::vector<std::string>{".install.lock", kCurrentVersion, "current"}))
      << "neither the half-unpacked tree nor the earlier leftover remains";
  EXPECT_EQ(names_in(apps() / kCurrentVersion), tree_before);
  EXPECT_EQ(test_support::read_file(prefix / "share/applications/com.tallowbrink.quillmarrow.desktop"), entry_before);
  EXPECT_EQ(installed_version(), kCurrentVersion);
  EXPECT_EQ(test_support::run_program({(prefix / "bin/quillmarrow").string(), "--version"}).exit_code, 0);
}

TEST_F(Installer, RefusesWhatItCannotInstallSoundlyAndChangesNothing) {
  ASSERT_EQ(run_installer(built_installer(kCurrentVersion), prefix).exit_code, 0);

  auto run = run_installer(built_installer(kNextVersion), prefix, {"/S", "--force"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("usage: "), std::string::npos) << run.output;

  // A menu entry cannot run a command whose path holds "$": nothing is switched.
  const fs::path odd = home.path() / "odd$prefix";
  run = run_installer(built_installer(kNextVersion), odd);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("could not be made current. The installed Quillmarrow is unchanged."), std::string::npos)
      << run.output;
  EXPECT_EQ(names_in(odd / "lib/quillmarrow"), std::vector<std::string>{".install.lock"});

  run = run_installer(built_installer(kNextVersion), "relative/prefix");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("must be an absolute path"), std::string::npos) << run.output;
  EXPECT_EQ(current_tree(prefix), kCurrentVersion);
}

// A process whose first thread has ended while another one runs on until `end()`: an app the
// moment after it was told to end, its files and locks still open.
class HalfEndedProcess {
 public:
  HalfEndedProcess() {
    int ends[2];
    // Close-on-exec, so that the installer holds no end of it.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid_ == 0) {
      ::close(ends[1]);
      std::thread([read_end = ends[0]] {
        char byte;
        [[maybe_unused]] const ssize_t ignored = ::read(read_end, &byte, 1);
        ::_exit(0);
      }).detach();
      // Ends this thread alone, without unwinding through the test's frames.
      ::syscall(SYS_exit, 0);
    }
    ::close(ends[0]);
    release_ = ends[1];
    for (int attempt = 0; attempt < 1000 && first_thread_state() != 'Z'; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~HalfEndedProcess() {
    end();
    ::waitpid(pid_, nullptr, 0);
  }
  HalfEndedProcess(const HalfEndedProcess&) = delete;
  HalfEndedProcess& operator=(const HalfEndedProcess&) = delete;

  void end() {
    if (release_ >= 0) ::close(std::exchange(release_, -1));
  }
  pid_t pid() const { return pid_; }
  char first_thread_state() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto state = line.rfind(") ");
    return state == std::string::npos ? '?' : line[state + 2];
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

// The app that handed its update over shows as ended as soon as its first thread has; the others
// still hold the data folder's lock, so a new version started then would be refused.
TEST_F(Installer, WaitsForEveryThreadOfTheAppThatHandedItsUpdateOver) {
  ASSERT_EQ(run_installer(built_installer(kCurrentVersion), prefix).exit_code, 0);
  HalfEndedProcess app;
  ASSERT_EQ(app.first_thread_state(), 'Z');

  // Without a display, the copy the installer starts at its end stops before it touches a file.
  const fs::path output = home.path() / "installer-output.txt";
  auto update = std::async(std::launch::async, [&] {
    return test_support::run_program(
        {"/bin/sh", "-c", "exec \"$0\" /S >\"$1\" 2>&1", built_installer(kNextVersion).string(), output.string()},
        {{"QUILLMARROW_PREFIX", prefix.string()},
         {"QUILLMARROW_UPDATE_OF_PID", std::to_string(app.pid())},
         {"LOCALAPPDATA", home.path().string()},
         {"DISPLAY", ""},
         {"WAYLAND_DISPLAY", ""}});
  });
  const auto waiting = [&] {
    return test_support::read_file(output).find("Waiting for the running Quillmarrow to close") != std::string::npos;
  };
  // Until the installer says it waits, or has ended without.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!waiting() && std::chrono::steady_clock::now() < deadline) {
    if (update.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready) break;
  }
  const bool waited = waiting();
  const auto tree_while_waiting = current_tree(prefix);
  app.end();
  const auto run = update.get();

  EXPECT_TRUE(waited) << test_support::read_file(output);
  EXPECT_EQ(tree_while_waiting, kCurrentVersion) << "switched while the app still ran";
  EXPECT_EQ(run.exit_code, 0) << test_support::read_file(output);
  EXPECT_EQ(current_tree(prefix), kNextVersion);
}

// A process whose executable lies below `folder`.
std::optional<pid_t> running_from(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    const fs::path executable = fs::read_symlink(entry.path() / "exe", error);
    if (!error && executable.string().starts_with(folder.string() + "/")) return std::stoi(name);
  }
  return std::nullopt;
}

TEST_F(Installer, StartsTheNewVersionUnlessToldNotTo) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the started app needs a display";
  // The started app stays in the test's home, away from any real service, and in a desktop
  // session of its own, where no other test's app holds its id.
  const test_support::PrivateSessionBus session;
  const std::map<std::string, std::string> own_home{{"HOME", home.path().string()},
                                                    {"LOCALAPPDATA", home.path().string()},
                                                    {"QUILLMARROW_SERVER_URL", "http://127.0.0.1:9"},
                                                    {"DBUS_SESSION_BUS_ADDRESS", session.address()},
                                                    {"NO_AT_BRIDGE", "1"}};
  ASSERT_EQ(run_installer(built_installer(kCurrentVersion), prefix, {"/S", "/NORESTART"}, own_home).exit_code, 0);
  EXPECT_FALSE(running_from(fs::canonical(apps() / kCurrentVersion))) << "started despite /NORESTART";

  const auto run = run_installer(built_installer(kNextVersion), prefix, {"/S"}, own_home);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::optional<pid_t> started;
  for (int attempt = 0; attempt < 300 && !started; ++attempt) {
    started = running_from(fs::canonical(apps() / kNextVersion));
    if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(started) << "the new version was not started: " << run.output;
  ::kill(*started, SIGTERM);
}

}  // namespace
