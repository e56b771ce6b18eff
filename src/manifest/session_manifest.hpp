#pragma once
// What loading and saving a manifest do to the session: only a manifest that was accepted
// replaces the session's catalogue.
#include "base/result.hpp"
#include "manifest/manifest_results.hpp"
#include "model/app_state.hpp"
#include "model/manifest_document.hpp"

#include <string>

namespace qm::manifest {

// `load_manifest`; a manifest loaded without errors becomes the session's, the last scan's
// statuses are emptied and the server data counts as not synced.
ManifestLoadResult load_manifest_into_session(const std::string& location, AppState& state);

// `save_manifest`; a manifest saved without errors becomes the session's.
Result<ValidationReport> save_manifest_of_session(const std::string& path, const ManifestDocument& manifest,
                                                  AppState& state);

}  // namespace qm::manifest
