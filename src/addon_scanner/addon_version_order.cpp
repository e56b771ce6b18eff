/*
 * Orders add-on version texts by cutting each into number and word segments and comparing the two
 * lists place by place. A blank or absent version is settled first, as the oldest; otherwise both
 * texts go through version_segments and the first place that differs decides. The shorter list is
 * padded with the number 0, so "1.2" equals "1.2.0", and "1.0" is newer than "1.0-rc1", where 0
 * meets "rc".
 */
#include "addon_scanner/addon_version_order.hpp"

#include "common/text/text.hpp"

#include <charconv>

namespace qm::addon_scanner {

namespace {

// Ends the current run and empties it, so the caller can go on collecting in the same string. An
// empty run adds nothing, so "1..2" gives just 1 and 2.
void flush_version_segment(std::string& run, bool digits, std::vector<VersionSegment>& segments) {
  if (run.empty()) return;
  if (digits) {
    std::int64_t value = 0;
    if (std::from_chars(run.data(), run.data() + run.size(), value).ec != std::errc()) value = 0;
    segments.emplace_back(value);
  } else {
    segments.emplace_back(ascii_lower(run));
  }
  run.clear();
}

int compare_segments(const VersionSegment& a, const VersionSegment& b) {
  if (a.index() != b.index()) return std::holds_alternative<std::int64_t>(a) ? 1 : -1;
  if (const auto* number = std::get_if<std::int64_t>(&a)) {
    const std::int64_t other = std::get<std::int64_t>(b);
    return *number < other ? -1 : (*number > other ? 1 : 0);
  }
  const int order = std::get<std::string>(a).compare(std::get<std::string>(b));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

std::vector<VersionSegment> version_segments(std::string_view text) {
  text = trim(text);
  while (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  std::vector<VersionSegment> segments;
  std::string run;
  bool digits = false;
  for (char c : text) {
    if (is_ascii_digit(c) || is_ascii_letter(c)) {
      // A change between digits and letters ends a run without any separator: "rc1" gives "rc" and
      // 1.
      if (!run.empty() && is_ascii_digit(c) != digits) flush_version_segment(run, digits, segments);
      digits = is_ascii_digit(c);
      run += c;
    } else {
      flush_version_segment(run, digits, segments);
    }
  }
  flush_version_segment(run, digits, segments);
  // Reached for a text such as "--", so the result holds at least one segment.
  if (segments.empty()) segments.emplace_back(unicode_lower(text));
  return segments;
}

int compare_addon_versions(const std::optional<std::string>& installed, const std::optional<std::string>& required) {
  const bool has_installed = installed && !is_blank(*installed);
  const bool has_required = required && !is_blank(*required);
  if (!has_installed) return has_required ? -1 : 0;
  if (!has_required) return 1;
  const std::vector<VersionSegment> a = version_segments(*installed);
  const std::vector<VersionSegment> b = version_segments(*required);
  const VersionSegment zero = std::int64_t{0};
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const int order = compare_segments(i < a.size() ? a[i] : zero, i < b.size() ? b[i] : zero);
    if (order != 0) return order;
  }
  return 0;
}

}  // namespace qm::addon_scanner
