/*
 * Turns a relative path text from outside into a path below a game folder: the whole text is
 * checked first, then split at either separator, and the pieces are matched against the disk
 * ignoring case.
 */
#include "common/files/game_relative_path.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/outside_names.hpp"

#include <vector>

namespace qm {

namespace {

std::vector<std::string_view> split_components(std::string_view text) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  // Runs one step past the last character so that the final piece is closed too: "a\.\b" closes
  // "a" at 1, drops "." at 3 and closes "b" at 4, the text's size. The pieces are views into
  // `text`, which must outlive them.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_path_separator(text[i])) {
      std::string_view piece = text.substr(start, i - start);
      if (!piece.empty() && piece != ".") components.push_back(piece);
      start = i + 1;
    }
  }
  return components;
}

}  // namespace

std::string_view trim_path_separators(std::string_view text, SeparatorEnds ends) {
  while (!text.empty() && is_path_separator(text.front())) text.remove_prefix(1);
  while (ends == SeparatorEnds::both && !text.empty() && is_path_separator(text.back())) text.remove_suffix(1);
  return text;
}

GameRelativePath resolve_game_relative_path(const std::filesystem::path& folder, std::string_view relative) {
  if (auto refusal = outside_path_refusal(relative)) return {{}, std::move(*refusal)};
  std::filesystem::path components;
  for (std::string_view component : split_components(relative)) components /= std::filesystem::path(component);
  return {resolve_ignoring_case(folder, components), {}};
}

}  // namespace qm
