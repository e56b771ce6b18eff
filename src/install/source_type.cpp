#include "install/source_type.hpp"

#include "common/case_insensitive_path.hpp"
#include "common/text.hpp"
#include "common/url.hpp"
#include "install/curseforge_address.hpp"
#include "install/github_address.hpp"

#include <algorithm>
#include <array>

namespace qm::install {
namespace {

constexpr std::array<std::string_view, 9> kManagedTypes = {
    "bundledaddon",       "serverhosted", "directzip",        "directfile",    "githubreleaseasset",
    "static",             "githubbranch", "githubrepository", "curseforgefile",
};

// The extension of the last component of a path or address path, read as on a Windows path:
// from the last "." on, none for ".." or a name whose only "." leads.
std::string_view path_extension(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  if (name == "..") return {};
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

bool has_official_download(const ManagedPackage& package) {
  return package.download && equals_ignoring_ascii_case(package.download->mode, "officialUrl") &&
         !is_blank(package.download->url);
}

bool is_direct_file_type(std::string_view type) {
  for (std::string_view word : {"static", "directzip", "directfile", "githubReleaseAsset"}) {
    if (equals_ignoring_ascii_case(type, word)) return true;
  }
  return false;
}

bool is_direct_file_extension(std::string_view extension) {
  const std::string lowered = ascii_lower(extension);
  for (std::string_view word : {"zip", "lua", "toc", "tga", "json"}) {
    if (lowered == word) return true;
  }
  return false;
}

// Whether one of the download roads that need no network gives a payload for this source: a
// CDN address, a CDN file named by id and name, a local file, a GitHub branch, a direct file.
bool derives_download_offline(const ManagedPackage& package) {
  const PackageSource& source = package.source;
  if (equals_ignoring_ascii_case(source.type, "bundledaddon")) return false;
  const std::string_view url = trim(source.url);
  const std::optional<Url> address = parse_url(url);
  if (address && is_curseforge_cdn_host(*address)) return true;
  if (source.file_id && source.release_asset && !is_blank(*source.release_asset) &&
      parse_curseforge_file_id(trim(*source.file_id))) {
    return true;
  }
  if (url.empty()) return false;
  if (!address) return true;
  if (parse_github_tree_url(*address)) return true;
  return is_direct_file_extension(path_extension(address->path)) || is_direct_file_type(source.type);
}

}  // namespace

bool supports_auto_install(const ManagedPackage& package) {
  if (has_official_download(package)) return true;
  const std::string type = ascii_lower(package.source.type);
  if (std::find(kManagedTypes.begin(), kManagedTypes.end(), type) != kManagedTypes.end()) return true;
  if (type != "external") return false;
  return derives_download_offline(package) || parse_github_repo_ref(package.source.url) ||
         extract_curseforge_project_path(package.source.url);
}

std::optional<std::string> validate_auto_install_source(const ManagedPackage& package) {
  if (supports_auto_install(package)) return std::nullopt;
  if (equals_ignoring_ascii_case(package.source.type, "external")) {
    return std::string(kNoSupportedSourceText);
  }
  return "Unsupported source type: " + package.source.type + ".";
}

}  // namespace qm::install
