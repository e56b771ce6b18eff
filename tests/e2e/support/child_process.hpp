#pragma once
// A program started by a test, with its own environment additions, stopped when the test ends.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
 public:
  // Starts `program` with `arguments`; `environment` entries are set (an empty value unsets).
  // Standard error goes to `stderr_file` when given.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& environment,
               const std::optional<std::filesystem::path>& stderr_file = std::nullopt);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The exit code once the process ended within the time, else nothing.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
  int pid() const { return pid_; }

 private:
  int pid_ = -1;
  std::optional<int> exit_code_;
};

// A loopback port that was free a moment ago.
int free_loopback_port();

// Waits until every thread of the process has ended (whoever its parent is); false when one still
// runs after `timeout`. Its first thread shows as ended while the others still hold its files and
// locks.
bool wait_until_ended(int pid, std::chrono::milliseconds timeout);

// A child of `parent` that runs `program` (links followed), if there is one.
std::optional<int> child_running(int parent, const std::filesystem::path& program);

}  // namespace e2e
