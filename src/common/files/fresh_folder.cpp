#include "common/files/fresh_folder.hpp"

#include "common/os_error.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace qm {

Result<std::filesystem::path> create_fresh_folder(const std::filesystem::path& parent, std::string_view name) {
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  if (error) return Failure{os_error_text(error)};
  constexpr int kAttempts = 10000;
  for (int counter = 1; counter <= kAttempts; ++counter) {
    std::filesystem::path folder =
        parent / (counter == 1 ? std::string(name) : std::string(name) + "-" + std::to_string(counter));
    // Creating the folder is the claim: any entry already of that name makes it fail.
    if (::mkdir(folder.c_str(), 0777) == 0) return folder;
    if (errno != EEXIST) return Failure{os_error_text(errno)};
  }
  return Failure{os_error_text(EEXIST)};
}

}  // namespace qm
