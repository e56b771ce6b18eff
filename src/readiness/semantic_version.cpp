/*
 * Parses, prints and orders semantic versions without keeping any state. Parsing peels the text
 * from the right: the build after the first "+", then the pre-release after the first "-", which
 * leaves the three numbers. Comparison walks the fields from major to build and stops at the first
 * difference, using the same identifier-list rules for the pre-release and the build.
 */
#include "readiness/semantic_version.hpp"

#include "common/text.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>
#include <vector>

namespace qm::readiness {
namespace {

bool is_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool is_identifier(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && c != '-') return false;
  }
  return true;
}

// A lone "0" is a number, "01" is not. A value above the 64-bit maximum makes from_chars report an
// error, so it is refused instead of wrapping.
std::optional<std::uint64_t> read_number(std::string_view text) {
  if (!is_digits(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Dot-separated identifiers; a pre-release forbids numeric identifiers with leading zeros.
bool valid_identifiers(std::string_view text, bool numeric_without_leading_zero) {
  for (std::string_view piece : split(text, '.')) {
    if (!is_identifier(piece)) return false;
    // "0" passes and "01" is refused, while "01a" passes because it is not all digits.
    if (numeric_without_leading_zero && is_digits(piece) && piece.size() > 1 && piece.front() == '0') return false;
  }
  return true;
}

// Numeric identifiers rank below alphanumeric ones and compare by value; others by bytes.
std::strong_ordering compare_identifier(std::string_view a, std::string_view b) {
  const bool a_numeric = is_digits(a);
  const bool b_numeric = is_digits(b);
  if (a_numeric && b_numeric) {
    // Numbers are compared as text, so their length has no limit: without leading zeros the longer
    // one is larger, and equal lengths compare digit by digit. "10" against "9" is 2 digits
    // against 1, so greater. For "0" the search finds nothing, and the min turns npos into the
    // size, leaving an empty text that ranks below any other number.
    const std::string_view a_trimmed = a.substr(std::min(a.find_first_not_of('0'), a.size()));
    const std::string_view b_trimmed = b.substr(std::min(b.find_first_not_of('0'), b.size()));
    if (a_trimmed.size() != b_trimmed.size()) return a_trimmed.size() <=> b_trimmed.size();
    return a_trimmed <=> b_trimmed;
  }
  if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return a <=> b;
}

std::strong_ordering compare_identifiers(std::string_view a, std::string_view b) {
  const std::vector<std::string_view> left = split(a, '.');
  const std::vector<std::string_view> right = split(b, '.');
  for (std::size_t index = 0; index < left.size() && index < right.size(); ++index) {
    if (const auto order = compare_identifier(left[index], right[index]); order != 0) return order;
  }
  // All shared identifiers are equal, so the shorter list ranks lower: "alpha" comes before
  // "alpha.1".
  return left.size() <=> right.size();
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  // The build has to come off before the search for "-", because it may hold dashes itself:
  // "1.0.0+a-b" has the build "a-b" and no pre-release.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    version.build = std::string(text.substr(plus + 1));
    if (!valid_identifiers(version.build, false)) return std::nullopt;
    text = text.substr(0, plus);
  }
  // Only the first dash separates; later ones belong to the pre-release, so "1.0.0-x-y" gives
  // "x-y".
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(text.substr(dash + 1));
    if (!valid_identifiers(version.pre_release, true)) return std::nullopt;
    text = text.substr(0, dash);
  }
  const std::vector<std::string_view> parts = split(text, '.');
  if (parts.size() != 3) return std::nullopt;
  const auto major = read_number(parts[0]);
  const auto minor = read_number(parts[1]);
  const auto patch = read_number(parts[2]);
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

std::strong_ordering compare(const SemanticVersion& a, const SemanticVersion& b) {
  if (const auto order = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); order != 0) {
    return order;
  }
  // When just one side has a pre-release, that side is lower: 1.0.0-beta comes before 1.0.0.
  if (a.pre_release.empty() != b.pre_release.empty()) {
    return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  if (const auto order = compare_identifiers(a.pre_release, b.pre_release); order != 0) return order;
  // The opposite of the pre-release rule: 1.0.0 ranks below 1.0.0+1.
  if (a.build.empty() != b.build.empty()) {
    return a.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  return compare_identifiers(a.build, b.build);
}

}  // namespace qm::readiness
