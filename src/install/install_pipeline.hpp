#pragma once
// One package into the game's _retail_ folder: refuse what cannot be installed automatically or
// has no pinned digest, then take the route of its source type: the server-hosted download with
// the shipped copy as fallback, the shipped copy alone, or the download of any other source.
#include "model/managed_package.hpp"
#include "model/operation_result.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace qm::install {

// The download record's sha256, else the package's own: trimmed, exactly 64 hexadecimal
// characters, kept in the case it was written in. Nothing when neither qualifies.
std::optional<std::string> expected_sha256(const ManagedPackage& package);

// Staging/{sanitized package id}/{fresh stamp} in the application data folder.
std::filesystem::path install_staging_folder(const ManagedPackage& package);

// Never fails as a whole: every refusal and failure is an answer with `backupCount` 0.
// `resource_dir` is where the add-ons shipped with the application lie.
OperationResult install_package_core(const ManagedPackage& package, const std::filesystem::path& retail_folder,
                                     const std::filesystem::path& resource_dir);

}  // namespace qm::install
