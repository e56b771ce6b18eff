#pragma once
// Release versions as SemVer 2.0.0 writes them ("1.4.0-beta.2+build.7"), ordered for the update
// offer: build metadata breaks a tie last, so a rebuild of the same version counts as newer.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::app_update {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers; empty: a release
  std::vector<std::string> build;
};

// Exactly three numeric components without leading zeros, then "-pre" and "+build" parts made of
// non-empty [0-9A-Za-z-] identifiers (numeric pre-release identifiers without leading zeros).
// No "v" prefix and no surrounding blanks.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

std::strong_ordering compare_versions(const SemanticVersion& left, const SemanticVersion& right);

}  // namespace qm::app_update
