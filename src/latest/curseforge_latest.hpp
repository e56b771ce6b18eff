#pragma once
// The newest file of a CurseForge project, read from its project page and the page of that file.
#include "base/result.hpp"
#include "common/http/http_client.hpp"
#include "latest/latest_result.hpp"
#include "model/managed_package.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::latest {

// The version a file page names after "##", else the one in the file name before ".zip"
// ("-1.2.3.zip", "_v2.zip"), else `current`.
std::string curseforge_file_version(std::string_view file_page, const std::optional<std::string>& file_name,
                                    std::string_view current);

// The first game version "1x.y.z" of a file page as an interface number: 11.0.2 gives 110002.
std::optional<std::int32_t> curseforge_page_interface(std::string_view file_page);

Result<LatestLookup> resolve_curseforge_latest(const ManagedPackage& package, std::string_view project_path,
                                               const http::Client& client);

}  // namespace qm::latest
