/*
 * Finds a project's current ZIP by reading web pages: the project page gives a file number, that
 * file's page gives a name, and the two together make the CDN address. Each step needs the result
 * of the one before. A page that cannot be fetched is a failure, while a page without the link or
 * name is a success holding nothing, so a caller can tell them apart. With number and name already
 * known, the CDN address is built without any request.
 */
#include "install/sources/curseforge_download.hpp"

#include "common/http/external_endpoints.hpp"
#include "common/http/url.hpp"
#include "common/text/text.hpp"
#include "common/text/utf8.hpp"
#include "install/sources/curseforge_address.hpp"
#include "install/sources/curseforge_page_match.hpp"
#include "install/sources/payload_name.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace qm::install {
namespace {

// Compiled once, on the first call. The part between the slashes cannot cross a double quote,
// which keeps a match inside one quoted attribute. \p{Nd} also takes digits outside ASCII; such a
// number is refused later, by the id check in curseforge_cdn_url.
const RE2& file_link_pattern() {
  static const RE2 pattern(R"re(/wow/addons/[^"]+/files/(\p{Nd}+))re");
  return pattern;
}

// At least two characters must stand before ".zip", so "a.zip" does not match and "ab.zip" does.
const RE2& zip_name_pattern() {
  static const RE2 pattern(R"re([A-Za-z0-9][A-Za-z0-9._ \-']+\.zip)re");
  return pattern;
}

// Words a file page sets before a file name in the same run of text ("Download Label-1.0.zip").
// The name pattern cannot tell them from a name with blanks in it, so they are taken off the
// front as long as what is left is still a whole file name.
constexpr std::array<std::string_view, 4> kLabelWords = {"download", "file", "filename", "name"};

// Takes off one word per round: "Download File Label-1.0.zip" becomes "File Label-1.0.zip", then
// "Label-1.0.zip", which has no blank and ends the loop. "File 1.zip" stays whole, because "1.zip"
// alone does not fit the name pattern.
std::string without_label_words(std::string name) {
  for (;;) {
    const size_t blank = name.find(' ');
    if (blank == std::string::npos) return name;
    const std::string word = ascii_lower(std::string_view(name).substr(0, blank));
    if (std::find(kLabelWords.begin(), kLabelWords.end(), word) == kLabelWords.end()) return name;
    std::string rest(trim(std::string_view(name).substr(blank)));
    if (!RE2::FullMatch(rest, zip_name_pattern())) return name;
    name = std::move(rest);
  }
}

}  // namespace

Result<std::string> fetch_curseforge_page(const http::Client& client, const std::string& address) {
  const auto response = QM_TRY(client.get(address));
  if (auto status = response.status_error()) return Failure{*status};
  return utf8_lossy(response.body);
}

std::string curseforge_file_page_address(std::string_view project_path, std::string_view file_id) {
  Url address = external_endpoints().curseforge_web;
  // The project path starts at the root, so it replaces the endpoint's path instead of being added
  // to it.
  address.path = std::string(project_path) + "/files/" + std::string(file_id);
  address.query.reset();
  address.fragment.reset();
  return address.serialize();
}

std::optional<std::string> extract_curseforge_file_id(std::string_view page) {
  return first_pattern_match(file_link_pattern(), page);
}

std::optional<std::string> extract_zip_file_name(std::string_view page) {
  const auto name = first_pattern_match(zip_name_pattern(), page);
  if (!name) return std::nullopt;
  return without_label_words(std::string(trim(*name)));
}

Result<ResolvedDownload> curseforge_cdn_url(std::string_view file_id, std::string_view file_name) {
  const std::optional<int> number = parse_curseforge_file_id(file_id);
  if (!number) return Failure{"Invalid CurseForge file id: " + std::string(file_id) + "."};
  char remainder[8];
  // The id is at least 1 here, so the remainder lies between 0 and 999 and fits the buffer. Id
  // 4567089 gives folder "4567" and, padded with a zero, "089".
  std::snprintf(remainder, sizeof remainder, "%03d", *number % 1000);
  Url address = external_endpoints().curseforge_cdn;
  // A view into address.path itself; the new path is built as a complete string before the
  // assignment replaces what the view looks at.
  std::string_view base_path = address.path;
  while (base_path.ends_with('/')) base_path.remove_suffix(1);
  address.path = std::string(base_path) + "/files/" + std::to_string(*number / 1000) + "/" + remainder + "/" +
                 encode_url_path(file_name, false);
  address.query.reset();
  address.fragment.reset();
  return ResolvedDownload{payload_file_name(file_name), address.serialize(), std::nullopt, true};
}

Result<std::optional<ResolvedDownload>> resolve_curseforge_download(const ManagedPackage& package,
                                                                    std::string_view project_path,
                                                                    const http::Client& client) {
  const auto project_page = QM_TRY(fetch_curseforge_page(client, package.source.url));
  const auto file_id = extract_curseforge_file_id(project_page);
  if (!file_id) return std::optional<ResolvedDownload>{};

  const auto file_page = QM_TRY(fetch_curseforge_page(client, curseforge_file_page_address(project_path, *file_id)));
  const auto file_name = extract_zip_file_name(file_page);
  if (!file_name) return std::optional<ResolvedDownload>{};

  // An id the number check refuses, such as one above 2147483647, comes out as a failure and not
  // as "nothing found".
  return curseforge_cdn_url(*file_id, *file_name).transform([](ResolvedDownload&& download) {
    return std::optional<ResolvedDownload>{std::move(download)};
  });
}

}  // namespace qm::install
