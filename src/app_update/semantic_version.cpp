/*
 * Parses semantic versions strictly and puts them in a total order. Parsing cuts the text into
 * core, pre-release and build parts, then checks each part, and any bad piece rejects the whole
 * text. Comparison walks the same parts in order of weight: the three numbers, then pre-release,
 * then build, with identifier lists compared piece by piece.
 */
#include "app_update/semantic_version.hpp"

#include "common/text.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace qm::app_update {
namespace {

// A plain range test: the locale has no say, and negative char values are fine, which std::isdigit
// does not allow.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) { return !text.empty() && std::ranges::all_of(text, is_digit); }

bool is_identifier(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// "0" passes, "01" does not, and neither does a number beyond 64 bits, which from_chars reports as
// out of range.
std::optional<std::uint64_t> numeric_component(std::string_view text) {
  if (!all_digits(text) || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The flag is set for pre-release identifiers, where "01" is refused, and clear for build
// identifiers, where it is allowed. Mixed pieces such as "0a" pass either way.
std::optional<std::vector<std::string>> identifiers(std::string_view text, bool numeric_without_leading_zero) {
  std::vector<std::string> pieces;
  for (std::string_view piece : split(text, '.')) {
    if (!is_identifier(piece)) return std::nullopt;
    if (numeric_without_leading_zero && all_digits(piece) && piece.size() > 1 && piece[0] == '0') return std::nullopt;
    pieces.emplace_back(piece);
  }
  return pieces;
}

// Numeric identifiers numerically and below alphanumeric ones, which compare in ASCII order.
std::strong_ordering compare_identifier(const std::string& left, const std::string& right) {
  // Identifiers stay text and are never converted, so a run of digits too long for 64 bits still
  // compares correctly.
  const bool left_numeric = all_digits(left);
  const bool right_numeric = all_digits(right);
  if (left_numeric && right_numeric) {
    // Without leading zeros a longer run of digits is the larger number, whatever its size.
    const std::string_view a = std::string_view(left).substr(std::min(left.find_first_not_of('0'), left.size()));
    // For an all-zero identifier find_first_not_of gives npos, which substr would throw on; min
    // turns it into the length and leaves an empty text, shorter than any other number. Build
    // identifiers "007" and "7" both become "7" and compare equal.
    const std::string_view b = std::string_view(right).substr(std::min(right.find_first_not_of('0'), right.size()));
    if (a.size() != b.size()) return a.size() <=> b.size();
    // With equal lengths, text order is number order: "12" before "15".
    return a <=> b;
  }
  if (left_numeric != right_numeric) return left_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return left <=> right;
}

// The first differing pair decides. When one list is a prefix of the other the shorter ranks
// lower, so "beta" comes before "beta.1".
std::strong_ordering compare_identifier_lists(const std::vector<std::string>& left,
                                              const std::vector<std::string>& right) {
  for (std::size_t index = 0; index < left.size() && index < right.size(); ++index) {
    if (const auto order = compare_identifier(left[index], right[index]); order != 0) return order;
  }
  return left.size() <=> right.size();
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  std::string_view core = text;
  std::optional<std::string_view> build_text;
  std::optional<std::string_view> pre_text;
  // The "+" has to be cut off first, because build text may contain "-": "1.0.0+a-b" has the build
  // "a-b" and no pre-release.
  if (const auto plus = core.find('+'); plus != std::string_view::npos) {
    build_text = core.substr(plus + 1);
    core = core.substr(0, plus);
  }
  // Only the first "-" separates; later ones belong to the identifiers, so "1.0.0-x-y" has the
  // pre-release "x-y".
  if (const auto dash = core.find('-'); dash != std::string_view::npos) {
    pre_text = core.substr(dash + 1);
    core = core.substr(0, dash);
  }
  const auto components = split(core, '.');
  if (components.size() != 3) return std::nullopt;
  SemanticVersion version;
  const auto major = numeric_component(components[0]);
  const auto minor = numeric_component(components[1]);
  const auto patch = numeric_component(components[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  if (pre_text) {
    auto pieces = identifiers(*pre_text, true);
    if (!pieces) return std::nullopt;
    version.pre_release = std::move(*pieces);
  }
  if (build_text) {
    auto pieces = identifiers(*build_text, false);
    if (!pieces) return std::nullopt;
    version.build = std::move(*pieces);
  }
  return version;
}

// 1.4.0-beta.2 ranks below 1.4.0-beta.10: the numbers and "beta" tie, then "2" has fewer digits
// than "10". 1.4.0+build.7 ranks above plain 1.4.0.
std::strong_ordering compare_versions(const SemanticVersion& left, const SemanticVersion& right) {
  if (const auto order = std::tie(left.major, left.minor, left.patch) <=> std::tie(right.major, right.minor, right.patch);
      order != 0)
    return order;
  // A release ranks above its own pre-releases.
  if (left.pre_release.empty() != right.pre_release.empty())
    return left.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  if (const auto order = compare_identifier_lists(left.pre_release, right.pre_release); order != 0) return order;
  // Without build metadata a version ranks lowest.
  if (left.build.empty() != right.build.empty())
    return left.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
  return compare_identifier_lists(left.build, right.build);
}

}  // namespace qm::app_update
