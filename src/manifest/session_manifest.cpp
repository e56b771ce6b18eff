/*
 * Runs the manifest load or save first, outside the session lock, and copies the manifest into the
 * session only if no error was reported.
 */
#include "manifest/session_manifest.hpp"

#include "manifest/manifest_files.hpp"

namespace qm::manifest {

ManifestLoadResult load_manifest_into_session(const std::string& location, AppState& state) {
  ManifestLoadResult result = load_manifest(location);
  if (result.errors.empty() && result.manifest) {
    // One access changes all three fields, so no other thread can see the new catalogue beside
    // statuses judged against the old one.
    state.with_session([&](SessionState& session) {
      session.manifest = result.manifest;
      session.statuses.clear();
      session.toolkit_synced_at.reset();
    });
  }
  return result;
}

Result<ValidationReport> save_manifest_of_session(const std::string& path, const ManifestDocument& manifest,
                                                  AppState& state) {
  Result<ValidationReport> report = save_manifest(path, manifest);
  // `report` is tested first because a failed save holds no report to read; warnings alone don't
  // keep the manifest out.
  if (report && report->errors.empty()) {
    state.with_session([&](SessionState& session) { session.manifest = manifest; });
  }
  return report;
}

}  // namespace qm::manifest
