#pragma once
// For every catalogue package: is it installed, does it need work, can the application do that
// work itself, which action the views offer and which sentence explains it. Only reads the disk.
#include "addon_scanner/target_probe.hpp"
#include "base/maybe_failure.hpp"
#include "model/addon_toc_info.hpp"
#include "model/manifest_document.hpp"
#include "model/package_status.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm::addon_scanner {

// Installed add-ons by folder name lower-cased; a later record with the same key wins. The
// records stay in the list the index was built from.
using InstalledIndex = std::unordered_map<std::string, const AddonTocInfo*>;

InstalledIndex index_installed_addons(const std::vector<AddonTocInfo>& installed);

// One row per package, in the catalogue's order.
std::vector<PackageStatus> evaluate_package_statuses(const ManifestDocument& manifest,
                                                     const std::vector<AddonTocInfo>& installed,
                                                     const std::optional<std::filesystem::path>& retail_folder);

// `game_folder` is null when no game folder is known; `pin_refusal` is what
// manifest::check_sha256_pinned says of the package.
PackageStatus evaluate_package_status(const ManagedPackage& package, const InstalledIndex& installed,
                                      const GameFolderView* game_folder, const MaybeFailure& pin_refusal);

}  // namespace qm::addon_scanner
