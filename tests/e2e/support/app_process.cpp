/*
 * Finds a running process through /proc by its executable and one environment entry, and ends a
 * process by pid with a signal it cannot catch, so it gets no chance to clean up.
 */
#include "e2e/support/app_process.hpp"

#include "e2e/support/child_process.hpp"

#include <signal.h>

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
    // A missing program leaves `wanted` empty, and so is the path of an unreadable link; checking
    // `link_error` keeps the two from matching.
    if (std::filesystem::read_symlink(entry.path() / "exe", link_error) != wanted || link_error) continue;
    std::ifstream environment(entry.path() / "environ", std::ios::binary);
    // Entries end in NUL and must match whole: `A=/tmp/x` does not find `A=/tmp/xy`.
    for (std::string variable; std::getline(environment, variable, '\0');) {
      if (variable == environment_entry) return static_cast<pid_t>(std::stol(name));
    }
  }
  return std::nullopt;
}

bool kill_hard(pid_t pid, std::chrono::milliseconds timeout) {
  if (kill(pid, SIGKILL) != 0) return true;  // already gone
  return wait_until_ended(pid, timeout);
}

}  // namespace e2e
