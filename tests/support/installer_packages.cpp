/*
 * Runs programs as child processes and handles the files the installer tests work on.
 * run_installer adds the prefix to the environment and hands over to run_program, which starts the
 * child, drains its output and reaps it before returning. The file helpers stand apart: they build
 * an installer's path, cut a copy short, and read back the current link and the metainfo version.
 */
#include "support/installer_packages.hpp"

#include "support/temp_dir.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace test_support {

const std::string kCurrentVersion = QM_CURRENT_VERSION;
const std::string kNextVersion = QM_NEXT_VERSION;

std::filesystem::path built_installer(const std::string& version) {
  return std::filesystem::path(QM_TEST_INSTALLER_DIR) / ("Quillmarrow-Setup-" + version + ".run");
}

ProgramRun run_program(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  // Given entries win over inherited ones. An empty value removes the name, so a variable cannot
  // be passed on as set but empty.
  for (const auto& [name, value] : environment) {
    if (value.empty()) {
      variables.erase(name);
    } else {
      variables[name] = value;
    }
  }
  std::vector<std::string> texts;
  for (const auto& [name, value] : variables) texts.push_back(name + "=" + value);
  // Pointers are taken only once `texts` is complete; growing it afterwards could move the strings
  // and leave envp dangling.
  std::vector<char*> envp;
  for (std::string& text : texts) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> arguments = argv;
  std::vector<char*> args;
  for (std::string& argument : arguments) args.push_back(argument.data());
  args.push_back(nullptr);

  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] has to be a path.
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (spawned != 0) {
    ::close(output[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  // Output is read to its end before waitpid: a child blocked on a full pipe would never exit. The
  // end comes only when each copy of the write end is closed, this process's included.
  ProgramRun run;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(output[0], buffer, sizeof buffer);
    if (count > 0) {
      run.output.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(output[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by signal is reported as shells do: SIGKILL, 9, gives 137.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

ProgramRun run_installer(const std::filesystem::path& installer, const std::filesystem::path& prefix,
                         const std::vector<std::string>& arguments, std::map<std::string, std::string> environment) {
  std::vector<std::string> argv{installer.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // Overrides a prefix already in `environment`; an empty path would make run_program unset the
  // variable.
  environment["QUILLMARROW_PREFIX"] = prefix.string();
  return run_program(argv, environment);
}

void write_cut_short(const std::filesystem::path& installer, const std::filesystem::path& output) {
  const std::string bytes = read_file(installer);
  // 1000 bytes become 600. The temporary stream closes with this statement, before the mode is
  // changed to make the copy executable.
  std::ofstream(output, std::ios::binary) << bytes.substr(0, bytes.size() * 6 / 10);
  std::filesystem::permissions(output, std::filesystem::perms::owner_all);
}

std::optional<std::string> current_tree(const std::filesystem::path& prefix) {
  std::error_code error;
  // Reads the link's own text without following it, so a dangling link still gives its target.
  const std::filesystem::path target = std::filesystem::read_symlink(prefix / "lib/quillmarrow/current", error);
  if (error) return std::nullopt;
  return target.string();
}

std::string release_version(const std::filesystem::path& metainfo) {
  const std::string text = read_file(metainfo);
  const std::string marker = "<release version=\"";
  const auto start = text.find(marker);
  if (start == std::string::npos) return "";
  // Only the first release is read; a file without one gives an empty string.
  const auto end = text.find('"', start + marker.size());
  return text.substr(start + marker.size(), end - start - marker.size());
}

}  // namespace test_support
