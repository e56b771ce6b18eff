/*
 * Parsing cuts the text from its right end inward: the build after the first "+", then the
 * pre-release after the first "-" of what remains, and last the three dotted numbers; a broken
 * rule at any step yields nullopt. Comparing goes the other way, from the numbers through the
 * pre-release to the build, and stops at the first difference. Both use the same splitter for
 * dotted parts, so an empty part counts as one empty identifier.
 */
#include "common/text/semantic_version.hpp"

#include "common/text/text.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>
#include <vector>

namespace qm {
namespace {

bool is_identifier(std::string_view text) {
  return !text.empty() &&
         std::ranges::all_of(text, [](char c) { return is_ascii_digit(c) || is_ascii_letter(c) || c == '-'; });
}

std::optional<std::uint64_t> numeric_component(std::string_view text) {
  // The digits are checked first because from_chars would read "12x" as 12 and stop at the rest; a
  // lone "0" passes, "01" does not.
  if (!all_ascii_digits(text) || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone can still overflow: 18446744073709551616 is one above the 64-bit maximum and is
  // refused, not wrapped.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Dot-separated identifiers; a pre-release forbids numeric identifiers with leading zeros.
bool valid_identifiers(std::string_view text, bool numeric_without_leading_zero) {
  // Empty text splits into one empty piece, which is no identifier, so "1.0.0-" and "1.0.0+" are
  // both refused.
  for (std::string_view piece : split(text, '.')) {
    if (!is_identifier(piece)) return false;
    if (numeric_without_leading_zero && all_ascii_digits(piece) && piece.size() > 1 && piece[0] == '0') return false;
  }
  return true;
}

// Numeric identifiers numerically and below alphanumeric ones, which compare in ASCII order.
std::strong_ordering compare_identifier(std::string_view left, std::string_view right) {
  const bool left_numeric = all_ascii_digits(left);
  const bool right_numeric = all_ascii_digits(right);
  if (left_numeric && right_numeric) {
    // Without leading zeros a longer run of digits is the larger number, whatever its size.
    const std::string_view a = left.substr(std::min(left.find_first_not_of('0'), left.size()));
    const std::string_view b = right.substr(std::min(right.find_first_not_of('0'), right.size()));
    // Build identifiers may carry leading zeros: "007" and "7" both reduce to "7" and compare
    // equal, and "0" and "00" both reduce to nothing.
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a <=> b;
  }
  if (left_numeric != right_numeric) return left_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return left <=> right;
}

std::strong_ordering compare_identifier_lists(std::string_view left_text, std::string_view right_text) {
  const std::vector<std::string_view> left = split(left_text, '.');
  const std::vector<std::string_view> right = split(right_text, '.');
  for (std::size_t index = 0; index < left.size() && index < right.size(); ++index) {
    if (const auto order = compare_identifier(left[index], right[index]); order != 0) return order;
  }
  // When one list starts with the whole of the other, the longer ranks higher: "beta" is below
  // "beta.1".
  return left.size() <=> right.size();
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  // The "+" is looked for first because a build may hold dashes: in "1.0.0+a-b" the dash belongs
  // to the build and must not start a pre-release.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    version.build = std::string(text.substr(plus + 1));
    if (!valid_identifiers(version.build, false)) return std::nullopt;
    text = text.substr(0, plus);
  }
  // The first dash separates and later ones stay in the identifier: "1.0.0-rc-1" has the
  // pre-release "rc-1".
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(text.substr(dash + 1));
    if (!valid_identifiers(version.pre_release, true)) return std::nullopt;
    text = text.substr(0, dash);
  }
  const auto components = split(text, '.');
  if (components.size() != 3) return std::nullopt;
  const auto major = numeric_component(components[0]);
  const auto minor = numeric_component(components[1]);
  const auto patch = numeric_component(components[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::string to_string(const SemanticVersion& version) {
  std::string text =
      std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
  if (!version.pre_release.empty()) text += "-" + version.pre_release;
  if (!version.build.empty()) text += "+" + version.build;
  return text;
}

std::strong_ordering compare_versions(const SemanticVersion& left, const SemanticVersion& right) {
  if (const auto order =
          std::tie(left.major, left.minor, left.patch) <=> std::tie(right.major, right.minor, right.patch);
      order != 0)
    return order;
  // A release ranks above its own pre-releases.
  if (left.pre_release.empty() != right.pre_release.empty())
    return left.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  // Here both are empty or both filled; two empty texts split into one equal empty piece each and
  // so tie.
  if (const auto order = compare_identifier_lists(left.pre_release, right.pre_release); order != 0) return order;
  // Without build metadata a version ranks lowest.
  if (left.build.empty() != right.build.empty())
    return left.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
  return compare_identifier_lists(left.build, right.build);
}

}  // namespace qm
