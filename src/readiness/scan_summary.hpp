#pragma once
// The one-line summary of a scan that the status line shows.
#include "model/package_status.hpp"

#include <optional>
#include <string>
#include <vector>

namespace qm::readiness {

// A scan that had no server data to judge packages with.
inline constexpr std::string_view kNoServerDataText = "Sync server data before scanning.";

// "Scan complete. ..." with the count of required packages not exactly "Ready", then
// " Warnings: " and the warnings joined by " | ", then " Generated in-game metadata: {path}.".
std::string scan_summary(const std::vector<PackageStatus>& statuses, const std::vector<std::string>& warnings,
                         const std::optional<std::string>& metadata_path);

}  // namespace qm::readiness
