/*
 * Tells CurseForge addresses from others and cuts out the parts that requests need. Hosts are
 * compared with the configured endpoints, so what is recognised follows a changed endpoint. The
 * two parsers answer nothing for text that does not fit, and no request is made here.
 */
#include "install/sources/curseforge_address.hpp"

#include "common/http/external_endpoints.hpp"
#include "common/text/decimal_number.hpp"
#include "common/text/text.hpp"

#include <cstdint>

namespace qm::install {
namespace {

constexpr std::string_view kProjectPrefix = "/wow/addons/";

std::string curseforge_domain() {
  std::string host = external_endpoints().curseforge_web.host;
  if (host.starts_with("www.")) host.erase(0, 4);
  return host;
}

}  // namespace

bool is_curseforge_cdn_host(const Url& url) {
  return !url.host.empty() && equals_ignoring_ascii_case(url.host, external_endpoints().curseforge_cdn.host);
}

std::optional<std::string> extract_curseforge_project_path(std::string_view text) {
  const std::optional<Url> url = parse_url(trim(text));
  if (!url || url->host.empty()) return std::nullopt;
  if (!ascii_lower(url->host).ends_with(curseforge_domain())) return std::nullopt;
  const std::string_view path = url->path;
  // The "<=" also turns away the bare prefix, which has no slug after it.
  if (path.size() <= kProjectPrefix.size() ||
      !equals_ignoring_ascii_case(path.substr(0, kProjectPrefix.size()), kProjectPrefix)) {
    return std::nullopt;
  }
  // Whatever follows the slug is dropped: "/wow/addons/foo/files/12" gives "/wow/addons/foo".
  const size_t slug_end = path.find('/', kProjectPrefix.size());
  const size_t end = slug_end == std::string_view::npos ? path.size() : slug_end;
  // An empty slug, as in "/wow/addons//files", ends right where the prefix does.
  if (end == kProjectPrefix.size()) return std::nullopt;
  return std::string(path.substr(0, end));
}

std::optional<int> parse_curseforge_file_id(std::string_view text) {
  const std::optional<std::int32_t> value = parse_decimal_i32(text);
  if (!value || *value < 1) return std::nullopt;
  return *value;
}

}  // namespace qm::install
