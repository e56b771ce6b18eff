#pragma once
// The CurseForge roads of download resolution: the CDN address of a file named by number and
// name, and the current file found through the project's pages on the web site.
#include "base/result.hpp"
#include "common/http/http_client.hpp"
#include "install/sources/resolved_download.hpp"
#include "model/managed_package.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::install {

// A page of the CurseForge web site (or a project address) as text; the client's failure text for
// a transport failure or a 4xx or 5xx status.
Result<std::string> fetch_curseforge_page(const http::Client& client, const std::string& address);

// "{web site}{project path}/files/{file id}"
std::string curseforge_file_page_address(std::string_view project_path, std::string_view file_id);

// The digits of the first "/wow/addons/{slug}/files/{digits}" link on a project page.
std::optional<std::string> extract_curseforge_file_id(std::string_view page);

// The first ZIP file name on a file page, trimmed, without a label word ("Download", "File",
// "Filename", "Name") standing before it.
std::optional<std::string> extract_zip_file_name(std::string_view page);

// "/files/{id / 1000}/{id % 1000, three digits}/{name}" on the CDN; fails with
// "Invalid CurseForge file id: {}." unless the id is a positive 32-bit number.
Result<ResolvedDownload> curseforge_cdn_url(std::string_view file_id, std::string_view file_name);

// The project page, then the page of the file it links: a download, a failure text, or nothing
// found (no file link, no ZIP name).
Result<std::optional<ResolvedDownload>> resolve_curseforge_download(const ManagedPackage& package,
                                                                    std::string_view project_path,
                                                                    const http::Client& client);

}  // namespace qm::install
