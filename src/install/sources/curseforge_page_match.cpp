/*
 * Runs compiled RE2 patterns over page text and copies the matched groups into strings, so a
 * result stays valid after the page is gone.
 */
#include "install/sources/curseforge_page_match.hpp"

namespace qm::install {

std::optional<PatternMatch> find_pattern(const RE2& pattern, std::string_view text, size_t start) {
  if (!pattern.ok() || start > text.size()) return std::nullopt;
  // RE2 does not count the whole match as a group, hence the one added for it.
  const int count = pattern.NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> pieces(static_cast<size_t>(count));
  if (!pattern.Match(re2::StringPiece(text.data(), text.size()), start, text.size(), RE2::UNANCHORED, pieces.data(),
                     count)) {
    return std::nullopt;
  }
  // The offset counts from the beginning of the text, not from the `start` passed in.
  PatternMatch match{static_cast<size_t>(pieces[0].data() - text.data()), {}};
  for (const re2::StringPiece& piece : pieces) match.groups.emplace_back(piece.data(), piece.size());
  return match;
}

std::optional<std::string> first_pattern_match(const RE2& pattern, std::string_view text) {
  auto match = find_pattern(pattern, text);
  if (!match) return std::nullopt;
  return std::move(match->groups[match->groups.size() > 1 ? 1 : 0]);
}

}  // namespace qm::install
