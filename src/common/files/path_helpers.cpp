/*
 * Builds paths below a base folder from plain texts by joining alone; the disk is never asked
 * whether the result exists.
 */
#include "common/files/path_helpers.hpp"

#include "common/text/text.hpp"
#include "common/text/utf8.hpp"

#include <algorithm>

namespace qm {

namespace fs = std::filesystem;

std::string with_forward_slashes(std::string_view text) {
  std::string converted(text);
  std::replace(converted.begin(), converted.end(), '\\', '/');
  return converted;
}

fs::path join_relative_path(const fs::path& base, std::string_view relative) {
  const std::string_view trimmed = trim(relative);
  // Joining an empty text would add a trailing separator, turning "/game" into "/game/", so the
  // base is returned as it is.
  if (trimmed.empty()) return base;
  return base / with_forward_slashes(trimmed);
}

std::vector<fs::path> expected_file_paths(const std::vector<std::string>& files, const fs::path& target_folder) {
  std::vector<fs::path> paths;
  paths.reserve(files.size());
  for (const auto& file : files) paths.push_back(target_folder / with_forward_slashes(file));
  return paths;
}

std::vector<fs::path> icon_file_paths(const std::vector<std::string>& files, const fs::path& game_folder) {
  return expected_file_paths(files, game_folder / "Interface" / "ICONS");
}

// The list is taken by value so that each name can be moved into its path; results keep the order
// of the names.
std::vector<fs::path> addon_folder_paths(std::vector<std::string> names, const fs::path& game_folder) {
  std::vector<fs::path> paths;
  paths.reserve(names.size());
  for (auto& name : names) paths.push_back(game_folder / "Interface" / "AddOns" / std::move(name));
  return paths;
}

std::string path_text(const fs::path& path) { return utf8_lossy(path.native()); }

}  // namespace qm
