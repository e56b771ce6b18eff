#pragma once
// The order of add-on version texts as authors write them ("v1.2.10", "2.0-rc1", "r123").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm::addon_scanner {

// A run of ASCII digits (its value; 0 when too large for 64 bits) or of ASCII letters (lowered).
using VersionSegment = std::variant<std::int64_t, std::string>;

// Trimmed, leading "v"/"V" dropped, cut into digit and letter runs; every other character only
// separates. A text without any run gives one segment: the whole rest lower-cased.
std::vector<VersionSegment> version_segments(std::string_view text);

// -1 when the installed version is older than the required one, 0 when equal, 1 when newer.
// A missing segment counts as the number 0; a number is newer than a word.
int compare_addon_versions(const std::optional<std::string>& installed, const std::optional<std::string>& required);

}  // namespace qm::addon_scanner
