#pragma once
// The "## Key: value" header lines of an add-on's TOC file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::addon_scanner {

struct TocHeader {
  std::vector<std::string> dependencies;
  std::optional<std::string> title;
  std::optional<std::string> version;
  std::optional<std::int32_t> interface;
};

// Reads the header lines of a TOC text. Keys are trimmed and compared without letter case; a
// later line with the same key wins. Text that is not valid UTF-8 gives an empty header.
TocHeader parse_toc_header(std::string_view text);

// The pieces between commas, trimmed, empty ones dropped; nothing for an absent text.
std::vector<std::string> split_comma_list(std::optional<std::string_view> text);

// The text without the colour codes "|cAARRGGBB" and "|r"; not trimmed again.
std::string strip_colour_codes(std::string_view title);

}  // namespace qm::addon_scanner
