#pragma once
// Semantic versions (SemVer 2.0.0 form) and their order, for the toolkit's minimum app version.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::readiness {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // without the "-"; empty when none
  std::string build;        // without the "+"; empty when none
};

// Three numeric parts without leading zeros, an optional "-pre.release" and "+build"; no "v".
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

// "1.2.3-beta.1+build.5"
std::string to_string(const SemanticVersion& version);

// Major, minor, patch; then a pre-release ranks below none; then no build ranks below any.
std::strong_ordering compare(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace qm::readiness
