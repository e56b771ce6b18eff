#pragma once
// The jobs that act on the game folder after a readiness scan of their own: installs of one
// package, of a kind of rows, of the companion add-ons, the companion add-ons' update check and the
// removal of a retired item. Each opens with a fresh scan (the viewer asked afresh), so it picks
// its rows out of the server data and the installed add-ons as they are now, not as the page last
// saw them, and acts only on those rows, in the folder that scan looked at. A scan without server
// data ends an install or a removal with the scan's summary as its one failure.
#include "install/addon_update_check.hpp"
#include "install/install_batch.hpp"
#include "model/app_state.hpp"
#include "model/operation_result.hpp"
#include "readiness/toolkit_session.hpp"
#include "wow_path/game_folder.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm::readiness {

// The package of the scan's rows with that id (ASCII case ignored); "Selected package is no longer
// in the current scan." when none has it.
install::InstallBatchResult install_package(const std::string& package_id,
                                            const std::optional<wow_path::GameFolder>& game_folder, AppState& state,
                                            const ViewerResolver& resolve_viewer,
                                            const std::filesystem::path& resource_dir);

// The rows a bulk install of `kind` takes (`install::matches_install_kind`), but for the excluded
// ids; "Nothing installable needs action." skipped when there is none.
install::InstallBatchResult install_where(const std::string& kind,
                                          const std::optional<wow_path::GameFolder>& game_folder,
                                          const std::vector<std::string>& excluded_package_ids, AppState& state,
                                          const ViewerResolver& resolve_viewer,
                                          const std::filesystem::path& resource_dir);

// The companion add-ons that can be installed and need it; "Quillmarrow companion addons are already
// up to date." skipped when there is none.
install::InstallBatchResult update_companion_addons(const std::optional<wow_path::GameFolder>& game_folder,
                                                    AppState& state, const ViewerResolver& resolve_viewer,
                                                    const std::filesystem::path& resource_dir);

// The companion add-ons' update rows of the scan, with its toolkit version, folder, warnings and
// check time.
install::AddonUpdateCheck check_companion_addon_updates(const std::optional<wow_path::GameFolder>& game_folder,
                                                        AppState& state, const ViewerResolver& resolve_viewer);

// The retired item of the scan's server data with that id (ASCII case ignored), removed from the
// folder the scan looked at; "Selected cleanup item is no longer in server data." when the server
// data no longer has it.
OperationResult remove_retired_item(const std::string& id, const std::optional<wow_path::GameFolder>& game_folder,
                                    AppState& state, const ViewerResolver& resolve_viewer);

}  // namespace qm::readiness
