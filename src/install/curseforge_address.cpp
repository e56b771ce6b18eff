/*
 * Reads CurseForge addresses and file ids out of text without contacting the site. Input that does
 * not fit gives an empty result, not an error, so callers can try it on arbitrary text.
 */
#include "install/curseforge_address.hpp"

#include "common/case_insensitive_path.hpp"
#include "common/text.hpp"
#include "install/decimal_number.hpp"

#include <cstdint>

namespace qm::install {
namespace {

constexpr std::string_view kProjectPrefix = "/wow/addons/";

}  // namespace

bool is_curseforge_cdn_host(const Url& url) {
  return equals_ignoring_ascii_case(url.host, kCurseForgeCdnHost);
}

std::optional<std::string> extract_curseforge_project_path(std::string_view text) {
  const std::optional<Url> url = parse_url(trim(text));
  if (!url || url->host.empty()) return std::nullopt;
  const std::string host = ascii_lower(url->host);
  if (host.size() < kCurseForgeDomain.size() ||
      host.compare(host.size() - kCurseForgeDomain.size(), kCurseForgeDomain.size(),
                   kCurseForgeDomain) != 0) {
    return std::nullopt;
  }
  const std::string_view path = url->path;
  // The prefix alone is refused too, because no project name would follow it.
  if (path.size() <= kProjectPrefix.size() ||
      !equals_ignoring_ascii_case(path.substr(0, kProjectPrefix.size()), kProjectPrefix)) {
    return std::nullopt;
  }
  // The project name ends at the next slash: "/wow/addons/foo/files/12" gives "/wow/addons/foo",
  // in the address's own spelling. "/wow/addons//x" has an empty name and gives nothing.
  const size_t slug_end = path.find('/', kProjectPrefix.size());
  const size_t end = slug_end == std::string_view::npos ? path.size() : slug_end;
  if (end == kProjectPrefix.size()) return std::nullopt;
  return std::string(path.substr(0, end));
}

std::optional<int> parse_curseforge_file_id(std::string_view text) {
  const std::optional<std::int32_t> value = parse_decimal_i32(text);
  if (!value || *value < 1) return std::nullopt;
  return *value;
}

}  // namespace qm::install
