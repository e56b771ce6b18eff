/*
 * Decides from a package's fields alone whether it can be installed automatically.
 * validate_auto_install_source turns a no from supports_auto_install into a sentence. External
 * sources are put to resolve_source_download, which does not call back into these checks, though
 * resolve_package_download does.
 */
#include "install/sources/source_type.hpp"

#include "common/text/text.hpp"
#include "install/sources/curseforge_address.hpp"
#include "install/sources/github_address.hpp"
#include "install/sources/source_download.hpp"
#include "model/package_source_kinds.hpp"

#include <algorithm>

namespace qm::install {

bool has_official_download(const ManagedPackage& package) {
  return package.download && equals_ignoring_ascii_case(package.download->mode, "officialUrl") &&
         !is_blank(package.download->url);
}

bool supports_auto_install(const ManagedPackage& package) {
  if (has_official_download(package)) return true;
  const std::string& type = package.source.type;
  // A managed kind passes on its name alone, with the address unread, so a yes does not promise
  // that a download will resolve.
  if (std::ranges::any_of(kManagedSourceKinds,
                          [&](std::string_view kind) { return equals_ignoring_ascii_case(type, kind); }))
    return true;
  if (!equals_ignoring_ascii_case(type, package_source_kind::external)) return false;
  return resolve_source_download(package) || parse_github_repo_ref(package.source.url) ||
         extract_curseforge_project_path(package.source.url);
}

MaybeFailure validate_auto_install_source(const ManagedPackage& package) {
  if (supports_auto_install(package)) return std::nullopt;
  // An external type is itself accepted, so here it is the address that gave no road, hence the
  // separate text.
  if (equals_ignoring_ascii_case(package.source.type, package_source_kind::external)) {
    return Failure{std::string(kNoSupportedSourceText)};
  }
  return Failure{"Unsupported source type: " + package.source.type + "."};
}

}  // namespace qm::install
