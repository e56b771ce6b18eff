#pragma once
// Versions as SemVer 2.0.0 writes them ("1.4.0-beta.2+build.7") and their order, for the
// toolkit's minimum app version and the update offer. Build metadata breaks a tie last, so a
// rebuild of the same version counts as newer.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // dot-separated identifiers, without the "-"; empty: a release
  std::string build;        // without the "+"; empty when none
};

// Exactly three numeric components without leading zeros, then "-pre" and "+build" parts made of
// non-empty [0-9A-Za-z-] identifiers (numeric pre-release identifiers without leading zeros).
// No "v" prefix and no surrounding blanks.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

// "1.2.3-beta.1+build.5"
std::string to_string(const SemanticVersion& version);

// Major, minor, patch; then a pre-release ranks below none; then no build ranks below any.
std::strong_ordering compare_versions(const SemanticVersion& left, const SemanticVersion& right);

}  // namespace qm
