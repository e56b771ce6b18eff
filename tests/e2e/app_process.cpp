/*
 * Finds a running program through Linux's /proc by its executable and one environment entry, and
 * ends a process by pid with SIGKILL, waiting for its end up to a timeout.
 */
#include "e2e/app_process.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

namespace e2e {

std::optional<pid_t> find_process(const std::filesystem::path& program, const std::string& environment_entry) {
  std::error_code error;
  const std::filesystem::path wanted = std::filesystem::canonical(program, error);
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code link_error;
    // An unreadable link yields an empty path, which would equal `wanted` if canonical() had
    // failed too; link_error rules that match out.
    if (std::filesystem::read_symlink(entry.path() / "exe", link_error) != wanted || link_error) continue;
    std::ifstream environment(entry.path() / "environ", std::ios::binary);
    // Entries in environ are NUL-separated, and the whole NAME=value text must match, not just the
    // name.
    for (std::string variable; std::getline(environment, variable, '\0');) {
      if (variable == environment_entry) return static_cast<pid_t>(std::stol(name));
    }
  }
  return std::nullopt;
}

bool kill_hard(pid_t pid, std::chrono::milliseconds timeout) {
  // A pidfd becomes readable when the process ends, whoever its parent is.
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return true;  // already gone
  kill(pid, SIGKILL);
  pollfd ended{fd, POLLIN, 0};
  // poll gives 0 on timeout and -1 on error, so both answer false.
  const bool done = poll(&ended, 1, static_cast<int>(timeout.count())) == 1;
  close(fd);
  return done;
}

}  // namespace e2e
