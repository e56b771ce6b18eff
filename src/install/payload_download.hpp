#pragma once
// The payload road of an install: resolve where the package's file comes from, bring it into the
// install's staging folder, check its SHA-256 against the pinned digest, then extract and place a
// ZIP archive by install target, or copy a single file into every target. The game folder changes
// whole or not at all (game_folder_change.hpp); replaced entries go into the backup set.
#include "model/managed_package.hpp"
#include "model/operation_result.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace qm::install {

inline constexpr std::string_view kNoPayloadText = "Package source did not resolve to a local or remote payload.";
// A package whose install targets place nothing is not installed.
inline constexpr std::string_view kNothingPlacedText = "its install targets placed no file.";

// Every failure is an answer ("{name} install failed: {why}", or the hash mismatch); nothing is
// written into the game folder before the digest matched. Writes only inside `staging_folder`,
// which the caller creates and removes.
OperationResult install_from_payload(const ManagedPackage& package, const std::filesystem::path& retail_folder,
                                     const std::filesystem::path& staging_folder,
                                     const std::optional<std::string>& pinned_sha256);

}  // namespace qm::install
