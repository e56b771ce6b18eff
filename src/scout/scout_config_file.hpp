#pragma once
// "scout-config.json" in the app data folder: Recruit Scout's one settings file.
#include "base/maybe_failure.hpp"
#include "scout/scout_config.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace qm::scout {

std::filesystem::path scout_config_path();

// The stored settings (upgraded and normalised), or the defaults when the file is missing or
// breaks any rule; never fails and never writes.
ScoutConfig load_scout_config();

// Stores the settings unchanged, as pretty JSON, creating the folder; the error text on failure.
MaybeFailure save_scout_config_file(const ScoutConfig& config);

}  // namespace qm::scout
