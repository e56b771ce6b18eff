/*
 * Starts a dbus-daemon as a child process and learns its address through a pipe. The constructor
 * writes a configuration that makes the daemon listen inside folder_, spawns it and reads one line
 * into address_. daemon_ keeps the process id, by which the destructor stops and reaps the child.
 */
#include "support/private_session_bus.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace test_support {
namespace {

// A session bus that starts no service on demand.
constexpr const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@FOLDER@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// The descriptor number inside the daemon; the dup2 action and the --print-address option must
// agree on it.
constexpr int kAddressFd = 3;

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
  std::string config = kConfig;
  config.replace(config.find("@FOLDER@"), 8, folder_.path().string());
  const std::filesystem::path config_file = folder_.write("session.conf", config);

  // The daemon prints its address once it listens: the wait is on that line, not on a time.
  int address_pipe[2];
  if (::pipe2(address_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, address_pipe[1], kAddressFd);
  std::string program = "/usr/bin/dbus-daemon";
  std::string config_option = "--config-file=" + config_file.string();
  std::string print_option = "--print-address=" + std::to_string(kAddressFd);
  // Keeps the daemon in the spawned process, so daemon_ stays the right id to signal and wait for.
  std::string no_fork = "--nofork";
  char* argv[] = {program.data(), config_option.data(), print_option.data(), no_fork.data(), nullptr};
  const int spawned = posix_spawn(&daemon_, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(address_pipe[1]);
  if (spawned != 0) {
    ::close(address_pipe[0]);
    throw std::runtime_error("cannot start dbus-daemon");
  }
  char c = 0;
  // Reads up to the line break. If the daemon exits first, the pipe closes and the read returns 0,
  // which it can only do because this process has closed its own write end.
  for (ssize_t count; (count = ::read(address_pipe[0], &c, 1)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 || c == '\n') break;
    address_ += c;
  }
  ::close(address_pipe[0]);
  // No destructor runs for a constructor that throws, so the child is killed and reaped here.
  if (address_.empty()) {
    ::kill(daemon_, SIGKILL);
    ::waitpid(daemon_, nullptr, 0);
    throw std::runtime_error("dbus-daemon did not start");
  }
}

PrivateSessionBus::~PrivateSessionBus() {
  if (daemon_ <= 0) return;
  ::kill(daemon_, SIGTERM);
  while (::waitpid(daemon_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace test_support
