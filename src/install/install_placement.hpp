#pragma once
// Placing an extracted archive into the game folder by the package's install targets: matched
// files into a target folder or Interface/ICONS, add-on folders into Interface/AddOns. Each
// replaced entry is backed up first.
#include "common/backup_index.hpp"
#include "model/managed_package.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::install {

// Handles the targets in order; the first error stops it and is answered (targets placed before
// it stay, with their backups in `records`). Targets of an unknown type are passed over.
std::optional<std::string> copy_install_targets(const ManagedPackage& package, const std::filesystem::path& retail_folder,
                                                const std::filesystem::path& extraction_folder, std::string_view stamp,
                                                std::vector<BackupRecord>& records);

}  // namespace qm::install
