/*
 * Turns the text of a TOC file into a TocHeader in one pass over its lines. Each line is split
 * into key and value, and the wanted values are held as views into the caller's text until the
 * last line is read. Only then are they copied out: the two dependency lists merged, the title
 * stripped of colour codes, the interface reduced to one number.
 */
#include "addon_scanner/toc_header.hpp"

#include "common/text/text.hpp"
#include "common/text/text_lists.hpp"
#include "common/text/utf8.hpp"

#include <algorithm>

namespace qm::addon_scanner {

namespace {

struct HeaderLine {
  std::string_view key;
  std::string_view value;
};

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Optional white space, "##", a key up to the first colon (at least one character), the colon,
// and the rest as the value. A byte-order mark is not white space, so a first line that carries
// one is no header line.
std::optional<HeaderLine> read_header_line(std::string_view line) {
  const std::string_view trimmed = trim(line);
  // The pointer subtraction below needs a view that still lies inside the line, so a blank line
  // leaves first.
  if (trimmed.empty()) return std::nullopt;
  std::string_view rest = line.substr(static_cast<std::size_t>(trimmed.data() - line.data()));
  if (!rest.starts_with("##")) return std::nullopt;
  rest.remove_prefix(2);
  const std::size_t colon = rest.find(':');
  // "## Title: A: B" gives the key "Title" and the value "A: B"; "##: x" has its colon at 0 and is
  // no header line.
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  return HeaderLine{trim(rest.substr(0, colon)), trim(rest.substr(colon + 1))};
}

// Sorted by lower-cased name, with repeats dropped. The stable sort keeps `dependencies` ahead of
// `required` among equal keys, so its spelling wins: "Foo, Bar" and "foo" give Bar, Foo.
std::vector<std::string> merged_dependencies(std::optional<std::string_view> dependencies,
                                             std::optional<std::string_view> required) {
  std::vector<std::string> names = split_comma_list(dependencies);
  for (std::string& name : split_comma_list(required)) names.push_back(std::move(name));
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  // std::move only casts here; the name is moved when the pair is built, after its lowered key has
  // been computed.
  for (std::string& name : names) keyed.emplace_back(unicode_lower(name), std::move(name));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> result;
  for (auto& [key, name] : keyed)
    if (result.empty() || !equals_ignoring_ascii_case(result.back(), name)) result.push_back(std::move(name));
  return result;
}

}  // namespace

std::vector<std::string> split_comma_list(std::optional<std::string_view> text) {
  if (!text) return {};
  return split_path_segments(*text, ',');
}

std::string strip_colour_codes(std::string_view title) {
  std::string result;
  result.reserve(title.size());
  for (std::size_t i = 0; i < title.size();) {
    if (title[i] == '|' && i + 1 < title.size()) {
      if (title[i + 1] == 'r') {
        i += 2;
        continue;
      }
      // A full code is 10 characters: "|c" and eight hex digits. "|cff00ff00Foo|r" becomes "Foo";
      // a shorter or malformed code stays in the text.
      if (title[i + 1] == 'c' && i + 10 <= title.size() &&
          std::all_of(title.begin() + static_cast<std::ptrdiff_t>(i + 2),
                      title.begin() + static_cast<std::ptrdiff_t>(i + 10), is_hex_digit)) {
        i += 10;
        continue;
      }
    }
    result += title[i++];
  }
  return result;
}

TocHeader parse_toc_header(std::string_view text) {
  TocHeader header;
  if (!is_valid_utf8(text)) return header;
  std::optional<std::string_view> dependencies, required, title, version, interface;
  // Header keys are lowered with ASCII rules only: no non-ASCII letter lowers onto the letters
  // of the keys read here, so this matches full Unicode lower-casing for them.
  const std::pair<std::string_view, std::optional<std::string_view>*> wanted[] = {
      {"dependencies", &dependencies}, {"requireddeps", &required}, {"title", &title},
      {"version", &version},           {"interface", &interface},
  };
  // The bound includes text.size() so that a last line without a line feed is read; start then
  // becomes size + 1 and ends the loop.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto header_line = read_header_line(line);
    if (!header_line) continue;
    // A later line overwrites the slot even when its value is empty, so a closing "## Title:"
    // leaves an empty title.
    for (const auto& [key, slot] : wanted)
      if (equals_ignoring_ascii_case(header_line->key, key)) *slot = header_line->value;
  }
  header.dependencies = merged_dependencies(dependencies, required);
  if (title) header.title = strip_colour_codes(*title);
  if (version) header.version = std::string(*version);
  if (interface) header.interface = max_int_in_list(*interface);
  return header;
}

}  // namespace qm::addon_scanner
