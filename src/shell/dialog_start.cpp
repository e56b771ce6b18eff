/*
 * Works out a dialog's starting folder and name by asking the file system at each call. A lookup
 * that fails counts as "not there" instead of throwing.
 */
#include "shell/dialog_start.hpp"

#include <filesystem>

namespace qm::shell {

namespace {

DialogStart start_in_path(const std::string& default_path) {
  namespace fs = std::filesystem;
  DialogStart start;
  if (default_path.empty()) return start;
  std::error_code ignored;
  const fs::path path(default_path);
  if (fs::is_directory(path, ignored)) {
    start.folder = path.string();
    return start;
  }
  const fs::path name = path.filename();
  if (!name.empty()) start.name = name.string();
  const fs::path parent = path.parent_path();
  if (!parent.empty() && fs::is_directory(parent, ignored)) start.folder = parent.string();
  // With "/games" existing, "/games/a.txt" gives that folder and the name "a.txt". A bare "a.txt"
  // has no parent, so this stays false even if such a file exists.
  start.names_existing_file = start.folder && fs::is_regular_file(path, ignored);
  return start;
}

}  // namespace

DialogStart dialog_start_for(const std::string& default_path, const std::string& home) {
  DialogStart start = start_in_path(default_path);
  std::error_code ignored;
  if (!start.folder && !home.empty() && std::filesystem::is_directory(home, ignored)) start.folder = home;
  return start;
}

}  // namespace qm::shell
