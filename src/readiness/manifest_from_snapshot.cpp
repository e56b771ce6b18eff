/*
 * Narrows a toolkit snapshot to the catalogue that one viewer tier may see.
 */
#include "readiness/manifest_from_snapshot.hpp"

#include "model/auth_viewer.hpp"

namespace qm::readiness {

ManifestDocument manifest_from_snapshot(const ToolkitSnapshot& snapshot, std::string_view viewer_tier) {
  ManifestDocument manifest;
  manifest.schema_version = snapshot.schema_version;
  manifest.name = "Quillmarrow " + snapshot.channel + " Toolkit";
  manifest.version = snapshot.version;
  manifest.generated_at = snapshot.published_at;
  // Snapshot order is kept. With no package in reach the list is empty, while the name and version
  // are still filled in.
  for (const ManagedPackage& package : snapshot.packages) {
    if (viewer_tier_at_least(viewer_tier, package.tier)) manifest.packages.push_back(package);
  }
  return manifest;
}

}  // namespace qm::readiness
