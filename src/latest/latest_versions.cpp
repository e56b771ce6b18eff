/*
 * Runs the latest-version check over a manifest, one package after another. look_up picks the
 * resolver by the source address, and apply_latest_lookup merges what it found into a copy of the
 * package. A failed lookup becomes a warning and the loop goes on, so one bad source does not stop
 * the rest. The input manifest is left untouched.
 */
#include "latest/latest_versions.hpp"

#include "common/text/isolated_text.hpp"
#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"
#include "install/sources/curseforge_address.hpp"
#include "install/sources/github_address.hpp"
#include "latest/curseforge_latest.hpp"
#include "latest/github_latest.hpp"
#include "model/package_source_kinds.hpp"

namespace qm::latest {
namespace {

// Nothing for a package the check leaves alone: shipped add-ons and sources that are neither
// a GitHub repository nor a CurseForge project page.
std::optional<Result<LatestLookup>> look_up(const ManagedPackage& package, const http::Client& client) {
  // Tested before the address, so a bundled add-on is left alone even if its source points to
  // GitHub or CurseForge.
  if (equals_ignoring_ascii_case(package.source.type, package_source_kind::bundled_addon)) return std::nullopt;
  if (const auto ref = install::parse_github_repo_ref(package.source.url)) {
    return resolve_github_latest(package, *ref, client);
  }
  if (const auto project = install::extract_curseforge_project_path(package.source.url)) {
    return resolve_curseforge_latest(package, *project, client);
  }
  return std::nullopt;
}

std::string failed_check_warning(const ManagedPackage& package, std::string_view reason) {
  return isolated(package.name) + ": latest check failed: " + std::string(reason);
}

}  // namespace

// Works on its own copy of the package, so the caller keeps the old values to compare with.
ManagedPackage apply_latest_lookup(ManagedPackage package, const LatestLookup& lookup) {
  if (!is_blank(lookup.version)) package.version = lookup.version;
  if (lookup.interface) package.required_interface = lookup.interface;
  if (lookup.project_id) package.source.project_id = lookup.project_id;
  if (lookup.file_id) package.source.file_id = lookup.file_id;
  if (lookup.release_asset) package.source.release_asset = lookup.release_asset;
  return package;
}

LatestResult resolve_latest_versions(const ManifestDocument& manifest) {
  // The temporary client result lives until the call returns, so passing it by reference is sound.
  return resolve_latest_versions(manifest, http::build_http_client());
}

LatestResult resolve_latest_versions(const ManifestDocument& manifest, const Result<http::Client>& client) {
  LatestResult result;
  result.manifest = manifest;
  // The copy keeps the manifest's other fields. Each path through the loop adds exactly one
  // package, so their number and order stay the same.
  result.manifest.packages.clear();
  for (const ManagedPackage& package : manifest.packages) {
    if (!client) {
      result.manifest.packages.push_back(package);
      result.warnings.push_back(failed_check_warning(package, "HTTP client could not be initialized"));
      continue;
    }
    const auto lookup = look_up(package, *client);
    // Two layers are tested: an empty optional means the package was not looked up and passes
    // without a warning, while an empty Result inside it means the lookup failed.
    if (!lookup) {
      result.manifest.packages.push_back(package);
    } else if (!*lookup) {
      result.manifest.packages.push_back(package);
      result.warnings.push_back(failed_check_warning(package, lookup->error()));
    } else {
      const LatestLookup& found = **lookup;
      result.manifest.packages.push_back(apply_latest_lookup(package, found));
      // The loop's package is still the original, so its version is the one from before the
      // update.
      result.updates.push_back({package.id, package.version, found.version, found.source_label});
    }
  }
  // Taken after the last lookup, so it marks the end of the check.
  result.checked_at = now_rfc3339();
  return result;
}

}  // namespace qm::latest
