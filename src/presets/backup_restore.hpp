#pragma once
// Putting back the SavedVariables files an acceptance backed up.
#include "base/result.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace qm::presets {

// Copies each file of the first backup with this id back over its original (its folder created
// first, the file replaced whole), skipping copies that no longer exist, and takes away each file
// the acceptance created where there was none (kept beside it as "{name}.before-restore-{stamp}");
// the number of files brought back to how they were.
// The records come from a file anyone may edit, so nothing is copied unless every copy lies in
// the app's Backups/saved-variables folder and every original in the WTF folder of
// `retail_folder`. Fails with "backup {id} not found", "WoW retail path is not configured."
// when there are files to restore but no game folder, a refusal naming the path out of place, or the first folder or
// copy error (earlier files stay restored). The acceptance state is not changed.
Result<std::uint64_t> restore_preset_backup(std::string_view backup_id,
                                            const std::optional<std::filesystem::path>& retail_folder);

}  // namespace qm::presets
