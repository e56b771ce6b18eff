#pragma once
// The guild's own add-ons shipped among the resources, one folder each under "AddOns": always
// the source of a "bundledaddon" package, and the fallback when a server-hosted download fails.
#include "model/managed_package.hpp"
#include "model/operation_result.hpp"

#include <filesystem>
#include <string_view>

namespace qm::install {

// "AddOns/{name}" in the resource folder beside the executable; without one (an empty
// `resource_dir`), "resources/AddOns/{name}" below the current folder, as in a run from the
// source tree. Whether it exists is the caller's question.
std::filesystem::path shipped_addons_dir(const std::filesystem::path& resource_dir, std::string_view addon_folder);

// Copies the shipped folder of the package's first "addon" target over Interface/AddOns/{name},
// after backing up the folder there.
OperationResult install_from_bundled(const ManagedPackage& package, const std::filesystem::path& retail_folder,
                                     const std::filesystem::path& resource_dir);

// `install_from_bundled` after a failed server download, whose message `reason` the answer
// names.
OperationResult install_with_bundled_fallback(const ManagedPackage& package, const std::filesystem::path& retail_folder,
                                              const std::filesystem::path& resource_dir, std::string_view reason);

}  // namespace qm::install
