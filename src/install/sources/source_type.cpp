#include "install/sources/source_type.hpp"

#include "common/text/text.hpp"
#include "install/sources/curseforge_address.hpp"
#include "install/sources/github_address.hpp"
#include "install/sources/source_download.hpp"

#include <algorithm>
#include <array>

namespace qm::install {
namespace {

constexpr std::array<std::string_view, 9> kManagedTypes = {
    "bundledaddon", "serverhosted", "directzip",        "directfile",     "githubreleaseasset",
    "static",       "githubbranch", "githubrepository", "curseforgefile",
};

}  // namespace

bool has_official_download(const ManagedPackage& package) {
  return package.download && equals_ignoring_ascii_case(package.download->mode, "officialUrl") &&
         !is_blank(package.download->url);
}

bool supports_auto_install(const ManagedPackage& package) {
  if (has_official_download(package)) return true;
  const std::string type = ascii_lower(package.source.type);
  if (std::find(kManagedTypes.begin(), kManagedTypes.end(), type) != kManagedTypes.end()) return true;
  if (type != "external") return false;
  return resolve_source_download(package) || parse_github_repo_ref(package.source.url) ||
         extract_curseforge_project_path(package.source.url);
}

MaybeFailure validate_auto_install_source(const ManagedPackage& package) {
  if (supports_auto_install(package)) return std::nullopt;
  if (equals_ignoring_ascii_case(package.source.type, "external")) {
    return Failure{std::string(kNoSupportedSourceText)};
  }
  return Failure{"Unsupported source type: " + package.source.type + "."};
}

}  // namespace qm::install
