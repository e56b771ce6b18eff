/*
 * Turns a release's version and address into the names its staged installer is kept under. Each
 * text is reduced to a single name, and a fixed fallback takes over when nothing usable is left.
 */
#include "app_update/staging_paths.hpp"

#include "common/app_data_dir.hpp"
#include "common/files/file_names.hpp"
#include "common/http/url.hpp"
#include "common/text/text.hpp"
#include "common/text/text_lists.hpp"
#include "common/text/utf8.hpp"

#include <algorithm>

namespace qm::app_update {
namespace {

constexpr std::string_view kDefaultInstallerName = "Quillmarrow-Setup.run";

}  // namespace

std::filesystem::path updates_folder() { return app_data_dir() / "Updates"; }

std::filesystem::path installer_log_path() { return app_data_dir() / "installer.log"; }

std::string app_version_path_segment(std::string_view version) {
  const std::string_view trimmed = trim(version);
  if (trimmed.empty()) return "unknown";
  std::string segment = sanitize_version_chars(trimmed);
  // A segment of "." or ".." would mean the folder itself or its parent. An empty segment also
  // passes all_of and ends as "unknown".
  if (std::ranges::all_of(segment, [](char c) { return c == '.'; })) return "unknown";
  return segment;
}

std::string installer_file_name(std::string_view release_url) {
  const std::optional<Url> url = parse_url(trim(release_url));
  if (!url || !url->path.starts_with('/')) return std::string(kDefaultInstallerName);
  const std::vector<std::string> segments = split_nonempty_pieces(url->path, '/');
  if (segments.empty()) return std::string(kDefaultInstallerName);

  // Decoding comes after the split, so an encoded separator is still inside the name here:
  // "/files/a%2Fb.run" gives "a/b.run", and the cut at the last separator below leaves "b.run".
  std::string name = percent_decode(segments.back());
  // Decoded bytes that are not UTF-8 are dropped in favour of the segment as it was written,
  // percent signs included.
  if (!is_valid_utf8(name)) name = segments.back();
  // A "?" or "#" here was percent-encoded; so was any separator.
  name = name.substr(0, name.find_first_of("?#"));
  if (const auto separator = name.find_last_of("/\\"); separator != std::string::npos)
    name = name.substr(separator + 1);

  // A decoded NUL would cut the path short where the system reads it.
  if (name.find('\0') != std::string::npos) return std::string(kDefaultInstallerName);
  // Both are needed: "setup" has no dot and ".." has nothing else, so each gets the default name.
  const bool has_dot = name.find('.') != std::string::npos;
  const bool has_other = name.find_first_not_of('.') != std::string::npos;
  return has_dot && has_other ? name : std::string(kDefaultInstallerName);
}

std::string normalized_digest(std::string_view sha256) { return ascii_lower(trim(sha256)); }

}  // namespace qm::app_update
