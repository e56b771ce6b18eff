#pragma once
// The readiness report: the last scan's statuses as a document, written as text or pretty JSON.
#include "base/maybe_failure.hpp"
#include "model/app_state.hpp"
#include "model/package_status.hpp"
#include "model/readiness_report.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::readiness {

std::vector<ReportPackageRow> report_package_rows(const std::vector<PackageStatus>& statuses);

// Ready when there are rows and every required one is exactly "Ready": without statuses nothing
// has been checked, so the report never claims readiness then.
ReadinessReport build_report_document(std::string manifest_name, std::string manifest_version,
                                      const std::vector<PackageStatus>& statuses,
                                      std::optional<std::string> retail_path);

// "{status padded to 16} {name} installed={version|missing} required={version}" per row.
std::vector<std::string> report_package_lines(const std::vector<ReportPackageRow>& rows);

// The header lines, a blank line, "Packages:" and the package lines, joined by "\n".
std::string report_text(const ReadinessReport& report);

// Text when `format` is "txt" (ASCII case ignored) or the path ends in ".txt" (any case), JSON
// otherwise. Writes the session's last scan; the folder must exist. The error text on failure.
MaybeFailure export_report(AppState& state, const std::filesystem::path& path, std::string_view format);

}  // namespace qm::readiness
