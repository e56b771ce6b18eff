/*
 * Wraps the path that normalize_wow_candidate or detect_wow_retail_path yields in a GameFolder. An
 * absent result is passed on as an empty optional, so a caller that holds a GameFolder has a path
 * from one of the two.
 */
#include "wow_path/game_folder.hpp"

#include "common/files/path_helpers.hpp"
#include "wow_path/detect_retail_path.hpp"
#include "wow_path/normalize_candidate.hpp"

namespace qm::wow_path {

std::optional<GameFolder> GameFolder::named_by(std::optional<std::string_view> text) {
  if (auto path = normalize_wow_candidate(text)) return GameFolder(std::move(*path));
  return std::nullopt;
}

std::optional<GameFolder> GameFolder::detected() {
  if (auto text = detect_wow_retail_path(std::nullopt)) return GameFolder(std::filesystem::path(*text));
  return std::nullopt;
}

std::optional<std::string> normalize_wow_path(std::string_view path) {
  const std::optional<GameFolder> folder = GameFolder::named_by(path);
  return folder ? std::optional(path_text(folder->path())) : std::nullopt;
}

}  // namespace qm::wow_path
