#pragma once
// Putting back the SavedVariables files an acceptance backed up.
#include "json/result.hpp"

#include <cstdint>
#include <string_view>

namespace qm::presets {

// Copies each file of the first backup with this id back over its original (its folder created
// first), skipping copies that no longer exist; the number restored. Fails with
// "backup {id} not found", or with the first folder or copy error (earlier files stay restored).
// The acceptance state is not changed.
Result<std::uint64_t> restore_preset_backup(std::string_view backup_id);

}  // namespace qm::presets
