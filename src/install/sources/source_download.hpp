#pragma once
// Where an installable package's payload comes from. The roads are tried in a fixed order: the
// official download, GitHub, those that need no network, CurseForge's web site.
#include "base/result.hpp"
#include "common/http/http_client.hpp"
#include "install/sources/resolved_download.hpp"
#include "model/managed_package.hpp"

#include <optional>
#include <string_view>

namespace qm::install {

inline constexpr std::string_view kSourceNotResolvedText = "Package source could not be resolved.";

// The type names a ZIP kind, or the last component of `path` has the extension "zip".
bool source_is_zip(std::string_view type, std::string_view path);

// The roads without network or disk: a CDN address, a CDN file named by id and name, a local
// file (only for a package of a manifest the user loaded from a file), a GitHub branch page, a
// direct file. Nothing for bundled add-ons.
std::optional<ResolvedDownload> resolve_source_download(const ManagedPackage& package);

// All roads; sends at most two GET requests through `client`. A local path in any other
// package's source is refused with a text saying so.
Result<ResolvedDownload> resolve_package_download(const ManagedPackage& package, const http::Client& client);

}  // namespace qm::install
