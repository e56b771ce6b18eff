/*
 * Starts programs in process groups of their own, collects their exit codes, and answers questions
 * about processes and ports that belong to others. `ChildProcess` forks and executes in its
 * constructor; `wait_for_exit` reaps the child and keeps the code, and the destructor relies on
 * that to know whether anything is left to stop. The free functions ask the kernel directly,
 * through a socket, a pidfd or /proc, and share no state with the class.
 */
#include "e2e/support/child_process.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::optional<std::filesystem::path>& stderr_file) {
  std::vector<std::string> argv_storage{program.string()};
  argv_storage.insert(argv_storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers refer into `argv_storage`, which must not change from here until the exec.
  for (auto& argument : argv_storage) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setpgid(0, 0);  // its own group, so stopping it also stops what it started
    for (const auto& [name, value] : environment) {
      if (value.empty()) {
        // An entry like {"DISPLAY", ""} removes the variable instead of leaving it set but empty.
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    if (stderr_file) {
      int fd = open(stderr_file->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // If the file cannot be opened, the child keeps the standard error it inherited.
      if (fd >= 0) dup2(fd, STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    // Reached only when the exec fails. The constructor does not report it; `wait_for_exit` then
    // gives 127. `_exit` skips the exit handlers and buffered output copied from the parent.
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  // Once the child is reaped its pid may belong to another process, so no signal may be sent.
  if (pid_ <= 0 || exit_code_) return;
  // The negative pid addresses the whole group that the child made with `setpgid`.
  kill(-pid_, SIGTERM);
  if (!wait_for_exit(std::chrono::seconds(5))) {
    kill(-pid_, SIGKILL);
    // SIGKILL cannot be ignored, so this blocking wait only reaps the child and leaves no zombie.
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A child can be reaped only once, so the stored code answers later calls without another
  // `waitpid`.
  while (!exit_code_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Death by signal follows the shell's convention: SIGKILL, signal 9, gives 128 + 9 = 137.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return exit_code_;
}

int free_loopback_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0 here, which asks the kernel to pick a free one at `bind`; `getsockname`
  // then tells which it chose.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot find a free loopback port");
  }
  close(fd);
  return ntohs(address.sin_port);
}

bool wait_until_ended(int pid, std::chrono::milliseconds timeout) {
  // A pidfd becomes readable when the process ends, whoever its parent is.
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return true;  // already gone
  pollfd ended{fd, POLLIN, 0};
  // `poll` gives 1 when the process has ended and 0 on a timeout. The descriptor stands for this
  // very process, so a reused pid cannot confuse the wait.
  const bool done = poll(&ended, 1, static_cast<int>(timeout.count())) == 1;
  close(fd);
  return done;
}

std::optional<int> child_running(int parent, const std::filesystem::path& program) {
  std::error_code error;
  // The exe links in /proc name the resolved file, so `program` must be resolved too before the
  // two are compared.
  const std::filesystem::path wanted = std::filesystem::canonical(program, error);
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code unreadable;
    // The link is read first and fills in `unreadable`. That check matters when `program` does not
    // exist: `wanted` is then empty, as is the result of a failed read, and the two would match.
    if (std::filesystem::read_symlink(entry.path() / "exe", unreadable) != wanted || unreadable) continue;
    // "pid (comm) state ppid ...": the parent follows the state, after the last ')'.
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The name may itself hold spaces and brackets. From "42 (a) b) S 7" the last bracket leaves "
    // S 7", so the state is S and the parent 7.
    const auto end_of_name = line.rfind(')');
    if (end_of_name == std::string::npos) continue;
    std::istringstream rest(line.substr(end_of_name + 1));
    std::string state;
    int parent_pid = 0;
    if (rest >> state >> parent_pid && parent_pid == parent) return std::stoi(name);
  }
  return std::nullopt;
}

}  // namespace e2e
