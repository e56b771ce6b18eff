#pragma once
// Copies the M+ trash SavedVariables set into every account of the game folder, backing up each
// file it replaces; whole or nothing across the accounts, a killed process included.
#include "model/mplus_trash_saved_variable.hpp"
#include "presets/mplus_trash_result.hpp"

#include <filesystem>
#include <vector>

namespace qm::presets {

// Writes the synced set when it keeps at least one file, else the set shipped in `resource_dir`,
// into WTF/Account/*/SavedVariables of `retail_folder`. The replaced files are copied first to
// Backups/mplus-trash-setup-{local stamp to the millisecond}-{counter}/{account}/ in the app data
// folder (a folder no other run wrote into), and the run is recorded before the first write.
// Never fails: every failure is a result with `success` false, after which every account's files
// are as they were.
MplusTrashResult apply_mplus_trash(const std::filesystem::path& retail_folder,
                                   const std::filesystem::path& resource_dir,
                                   const std::vector<MplusTrashSavedVariable>& synced_entries);

}  // namespace qm::presets
