#include "support/killed_writer.hpp"

#include "support/temp_dir.hpp"

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace test_support {

std::filesystem::path leave_partial_of_killed_writer(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  std::filesystem::create_directories(folder);
  // The shell names the partial file with its own id, as the safe writer does, and dies mid-write.
  const std::string command = "cd '" + folder.string() + "' && exec sh -c 'printf half > \".$1.tmp-$$-0\"; " +
                              "echo \".$1.tmp-$$-0\" > killed-writer.name; kill -9 $$' writer '" +
                              target.filename().string() + "'";
  const int status = std::system(command.c_str());
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) throw std::runtime_error("the writer was not killed");
  std::string name = read_file(folder / "killed-writer.name");
  std::filesystem::remove(folder / "killed-writer.name");
  name.pop_back();  // the line break
  return folder / name;
}

}  // namespace test_support
