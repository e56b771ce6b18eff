#include "install/backups/backup_folders.hpp"

#include "common/text/text.hpp"

#include <system_error>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

bool is_backup_index_name(const fs::path& path) { return ascii_lower(path.filename().string()) == "backup.json"; }

}  // namespace

std::vector<fs::path> real_folders_in(const fs::path& folder) {
  std::vector<fs::path> folders;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) folders.push_back(it->path());
  }
  return folders;
}

std::vector<fs::path> find_backup_index_files(const fs::path& start) {
  // Only where the backup set puts its indexes, {stamp}/{package}/backup.json: a file of that
  // name inside a backed-up add-on is a copy, never an index.
  std::vector<fs::path> found;
  for (const fs::path& stamp : real_folders_in(start)) {
    for (const fs::path& package : real_folders_in(stamp)) {
      std::error_code error;
      for (fs::directory_iterator it(package, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (is_backup_index_name(it->path()) && it->is_regular_file(ignored) && !it->is_symlink(ignored))
          found.push_back(it->path());
      }
    }
  }
  return found;
}

}  // namespace qm::install
