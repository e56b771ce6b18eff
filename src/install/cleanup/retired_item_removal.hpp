#pragma once
// Removing a retired item from the game folder: every folder and file its targets name moves into
// the backup set, all of them or none.
#include "model/operation_result.hpp"
#include "model/retired_item.hpp"
#include "wow_path/game_folder.hpp"

#include <optional>

namespace qm::install {

// Refuses WeakAura, config and preset items and any target whose paths are not precise (before
// anything is removed); removes only what lies inside the game folder once links are resolved
// (without one, nothing of the item is found on disk); writes one backup index.
OperationResult cleanup_retired_package(const RetiredItem& item,
                                        const std::optional<wow_path::GameFolder>& game_folder);

}  // namespace qm::install
