#pragma once
// Searching CurseForge pages with fixed patterns (leftmost-first, greedy).
#include <re2/re2.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::install {

// Unicode white space for patterns: RE2's \s only knows ASCII.
inline constexpr std::string_view kUnicodeSpaceClass = R"([\t\n\x0B\f\r\x{85}\p{Z}])";

// Group 1 of the first match, or the whole match for a pattern without groups.
// A pattern that did not compile matches nothing.
std::optional<std::string> first_pattern_match(const RE2& pattern, std::string_view text);

// Every group of the first match that starts at or after `start`, with the match's start.
struct PatternMatch {
  size_t start = 0;
  std::vector<std::string> groups;  // [0] the whole match
};
std::optional<PatternMatch> find_pattern(const RE2& pattern, std::string_view text, size_t start = 0);

}  // namespace qm::install
