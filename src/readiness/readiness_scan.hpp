#pragma once
// The readiness scan: game folder, server data, viewer, catalogue, installed add-ons and package
// statuses joined into one result, stored in the session and handed to the in-game add-on.
#include "model/app_state.hpp"
#include "model/scan_result.hpp"
#include "readiness/toolkit_session.hpp"

#include <optional>
#include <string>

namespace qm::readiness {

// Never fails: every problem ends up in `latestWarnings` and the summary. Locks the session only
// to read its server data after a failed sync and to store the results at the end.
ScanResult run_scan(const std::optional<std::string>& requested_folder, AppState& state,
                    const ViewerResolver& resolve_viewer);

}  // namespace qm::readiness
