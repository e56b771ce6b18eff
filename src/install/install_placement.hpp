#pragma once
// Placing an extracted archive into the game folder by the package's install targets: matched
// files into a target folder or Interface/ICONS, add-on folders into Interface/AddOns. Only plans
// the changes; the game folder is changed whole by the caller.
#include "base/maybe_failure.hpp"
#include "install/transaction/game_folder_change.hpp"
#include "model/managed_package.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm::install {

// Handles the targets in order, adding the entries each one places to `changes`; the first error
// stops it and is answered. Targets of an unknown type are passed over.
MaybeFailure plan_install_targets(const ManagedPackage& package, const std::filesystem::path& retail_folder,
                                  const std::filesystem::path& extraction_folder, std::vector<EntryChange>& changes);

}  // namespace qm::install
