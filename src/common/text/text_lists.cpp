/*
 * The list functions cut the text with the plain splitter and then filter the pieces, copying
 * those they return into strings of their own, so the results do not depend on the input staying
 * alive.
 */
#include "common/text/text_lists.hpp"

#include "common/text/text.hpp"

#include <charconv>

namespace qm {

std::vector<std::string> split_unique_comma_list(std::string_view text) {
  std::vector<std::string> kept;
  // Holds the lower-cased forms for comparison, while `kept` takes the spelling and order of first
  // occurrences: "Foo, foo, Bar" gives "Foo" and "Bar".
  std::set<std::string> seen_keys;
  for (const std::string& piece : split_path_segments(text, ','))
    if (seen_keys.insert(unicode_lower(piece)).second) kept.push_back(piece);
  return kept;
}

std::vector<std::string> split_path_segments(std::string_view text, char separator) {
  std::vector<std::string> segments;
  for (std::string_view piece : split(text, separator))
    if (const std::string_view trimmed = trim(piece); !trimmed.empty()) segments.emplace_back(trimmed);
  return segments;
}

std::vector<std::string> split_nonempty_pieces(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (std::string_view piece : split(text, separator))
    if (!piece.empty()) pieces.emplace_back(piece);
  return pieces;
}

std::optional<int> max_int_in_list(std::string_view text) {
  std::optional<int> largest;
  for (std::string_view piece : split(text, ',')) {
    piece = trim(piece);
    // from_chars takes no "+", which the number rule allows once before the digits.
    if (piece.starts_with('+') && !piece.starts_with("+-")) piece.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // A piece that is not wholly a number in int range is skipped: "3, +7, 12x, 2147483648" gives
    // 7. "+-5" kept its plus above, so it fails here instead of reading as -5.
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) continue;
    if (!largest || value > *largest) largest = value;
  }
  return largest;
}

std::string flatten_line_breaks(std::string_view text) {
  std::string flat(text);
  // Each break is replaced byte for byte, so "\r\n" becomes two spaces and the length stays the
  // same.
  for (char& c : flat)
    if (c == '\r' || c == '\n') c = ' ';
  return flat;
}

void lowercase_id_set(const std::vector<std::string>& ids, std::set<std::string>& into) {
  for (const auto& id : ids) into.insert(unicode_lower(id));
}

}  // namespace qm
