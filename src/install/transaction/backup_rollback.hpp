#pragma once
// Restoring the latest indexed install or removal from the backup set.
#include "model/operation_result.hpp"
#include "wow_path/game_folder.hpp"

#include <filesystem>
#include <optional>

namespace qm::install {

// Takes the "backup.json" whose path sorts last (lower-cased) in the backup set and puts its
// records back over their original paths, a folder replacing the folder there whole; the
// restored entries are built beside the originals and swapped in, so the game folder is never
// left half restored; a link comes back as the same link. Records whose original, as recorded,
// lies outside `retail_folder` or behind a link the player made there (the game's own folders,
// such as a shared Interface/AddOns, aside), or whose copy lies outside the backup set, refuse
// the whole rollback. The backup set is left as it was, so the same operation can be restored
// again.
OperationResult rollback_latest_in(const std::filesystem::path& retail_folder);

// The same in the game folder; "Select a valid WoW _retail_ folder before rolling back." without one.
OperationResult rollback_latest(const std::optional<wow_path::GameFolder>& game_folder);

}  // namespace qm::install
