#pragma once
// Recognising CurseForge addresses: project pages on the web site and files on the CDN.
#include "common/http/url.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::install {

// The host of the CDN endpoint (common/http/external_endpoints.hpp), ignoring ASCII case.
bool is_curseforge_cdn_host(const Url& url);

// "/wow/addons/{slug}" (in the letter case written) of an address whose host ends in the
// CurseForge domain: the web site's host without a leading "www.". The text is trimmed first.
std::optional<std::string> extract_curseforge_project_path(std::string_view text);

// A CurseForge file number: an optional sign, ASCII digits only, from 1 to 2147483647.
std::optional<int> parse_curseforge_file_id(std::string_view text);

}  // namespace qm::install
