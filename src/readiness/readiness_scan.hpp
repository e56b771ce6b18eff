#pragma once
// The readiness scan: game folder, server data, viewer, catalogue, installed add-ons and package
// statuses joined into one result, stored in the session and handed to the in-game add-on.
#include "model/app_state.hpp"
#include "model/scan_result.hpp"
#include "readiness/toolkit_session.hpp"
#include "wow_path/game_folder.hpp"

#include <optional>

namespace qm::readiness {

// The scan's answer, with the game folder it looked at for the steps of the same command that
// act on it.
struct ScanOutcome {
  ScanResult result;
  // The requested folder, else the one detection found; nothing when neither gave one.
  std::optional<wow_path::GameFolder> game_folder;
};

// Looks at the requested folder as it is, or searches for one when there is none. Never fails:
// every problem ends up in `latestWarnings` and the summary. Locks the session only to read its
// server data after a failed sync and to store the results at the end.
ScanOutcome run_scan(const std::optional<wow_path::GameFolder>& requested_folder, AppState& state,
                     const ViewerResolver& resolve_viewer);

}  // namespace qm::readiness
