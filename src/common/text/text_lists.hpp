#pragma once
// Lists read from texts: comma lists of the catalogue editor, path segments, TOC number lists.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Split at ",", trimmed, empty pieces dropped, and of pieces equal under full Unicode
// lower-casing only the first kept, as written.
std::vector<std::string> split_unique_comma_list(std::string_view text);

// Split at `separator`, each piece trimmed, empty pieces dropped.
std::vector<std::string> split_path_segments(std::string_view text, char separator);

// Split at `separator`, empty pieces dropped, the others kept untrimmed.
std::vector<std::string> split_nonempty_pieces(std::string_view text, char separator);

// The largest of the comma-separated pieces that read wholly (once trimmed) as a signed 32-bit
// decimal integer; nothing when none does.
std::optional<int> max_int_in_list(std::string_view text);

// Every carriage return and line feed as one space.
std::string flatten_line_breaks(std::string_view text);

// Adds each id, lower-cased with full Unicode case mapping, to `into`.
void lowercase_id_set(const std::vector<std::string>& ids, std::set<std::string>& into);

}  // namespace qm
