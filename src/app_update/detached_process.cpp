#include "app_update/detached_process.hpp"

#include "common/files/owned_descriptor.hpp"
#include "common/os_error.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>

namespace qm::app_update {
namespace {

// In the forked children only async-signal-safe calls are made.
[[noreturn]] void report_and_exit(int pipe_out, int error_number) {
  [[maybe_unused]] const ssize_t written = ::write(pipe_out, &error_number, sizeof error_number);
  ::_exit(127);
}

std::string_view variable_name(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// The app's environment with each of `extra` replacing the entry of its name, built before the
// fork since the child may not allocate.
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view name = variable_name(*entry);
    const bool replaced =
        std::any_of(extra.begin(), extra.end(), [&](const std::string& added) { return variable_name(added) == name; });
    if (!replaced) entries.emplace_back(*entry);
  }
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

std::vector<char*> null_terminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

MaybeFailure start_detached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& extra_environment, const std::filesystem::path& output) {
  std::vector<std::string> texts{program.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  const std::vector<char*> argv = null_terminated(texts);
  std::vector<std::string> environment = environment_with(extra_environment);
  const std::vector<char*> envp = null_terminated(environment);

  const OwnedDescriptor input{::open("/dev/null", O_RDONLY | O_CLOEXEC)};
  if (input.value < 0) return Failure{os_error_text(errno)};
  const OwnedDescriptor log{::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
  if (log.value < 0) return Failure{os_error_text(errno)};

  // The exec's failure comes back through a pipe that closes by itself when the exec succeeds.
  int status_pipe[2];
  if (::pipe2(status_pipe, O_CLOEXEC) != 0) return Failure{os_error_text(errno)};

  const pid_t intermediate = ::fork();
  if (intermediate < 0) {
    const int error_number = errno;
    ::close(status_pipe[0]);
    ::close(status_pipe[1]);
    return Failure{os_error_text(error_number)};
  }
  if (intermediate == 0) {
    ::close(status_pipe[0]);
    if (::setsid() < 0) report_and_exit(status_pipe[1], errno);
    // dup2 leaves the copies open across the exec.
    if (::dup2(input.value, STDIN_FILENO) < 0 || ::dup2(log.value, STDOUT_FILENO) < 0 ||
        ::dup2(log.value, STDERR_FILENO) < 0) {
      report_and_exit(status_pipe[1], errno);
    }
    // The program is the grandchild: its parent ends at once, so nobody has to reap it.
    const pid_t program_pid = ::fork();
    if (program_pid < 0) report_and_exit(status_pipe[1], errno);
    if (program_pid > 0) ::_exit(0);
    // Signals the app keeps blocked for its own threads are the program's to handle.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    report_and_exit(status_pipe[1], errno);
  }

  ::close(status_pipe[1]);
  int child_status = 0;
  while (::waitpid(intermediate, &child_status, 0) < 0 && errno == EINTR) {
  }
  int exec_error = 0;
  ssize_t count;
  do {
    count = ::read(status_pipe[0], &exec_error, sizeof exec_error);
  } while (count < 0 && errno == EINTR);
  ::close(status_pipe[0]);
  if (count == static_cast<ssize_t>(sizeof exec_error)) return Failure{os_error_text(exec_error)};
  return std::nullopt;
}

}  // namespace qm::app_update
