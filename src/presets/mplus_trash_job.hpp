#pragma once
// The M+ trash setup as the app runs it for a requested game folder.
#include "common/process_list.hpp"
#include "model/app_state.hpp"
#include "presets/mplus_trash_result.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace qm::presets {

// A copy of the M+ trash entries of the session's server data; empty when none is held.
std::vector<MplusTrashSavedVariable> session_mplus_trash_entries(AppState& state);

// Refuses while the game runs or when the folder (the detected game folder for `retail_path`,
// else the text as given) is not a folder; otherwise writes the set with the session's synced
// entries. No server sync is made. Never fails: refusals are results with `success` false.
MplusTrashResult apply_mplus_trash_blocking_job(const std::string& retail_path, AppState& state, ProcessList& processes,
                                                const std::filesystem::path& resource_dir);

}  // namespace qm::presets
