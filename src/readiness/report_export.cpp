/*
 * Turns the session's last stored scan into a readiness report and writes it as plain text or
 * JSON. The export copies the manifest's name and version, the statuses and the folder into a
 * report document, and both formats are made from that document, so they agree on the rows and the
 * verdict. No scan is run here.
 */
#include "readiness/report_export.hpp"

#include "common/files/safe_file_write.hpp"
#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"
#include "json/codec.hpp"
#include "model/package_status_words.hpp"

#include <algorithm>

namespace qm::readiness {
namespace {

// Either sign is enough: format "json" with the path Report.TXT still gives text. Anything else
// gives JSON.
bool wants_text(const std::filesystem::path& path, std::string_view format) {
  if (ascii_lower(format) == "txt") return true;
  return unicode_lower(path.string()).ends_with(".txt");
}

}  // namespace

std::vector<ReportPackageRow> report_package_rows(const std::vector<PackageStatus>& statuses) {
  std::vector<ReportPackageRow> rows;
  rows.reserve(statuses.size());
  for (const PackageStatus& status : statuses) {
    rows.push_back({status.package.id, status.package.name, status.package.required, status.status,
                    status.installed_version, status.package.version, status.details});
  }
  return rows;
}

ReadinessReport build_report_document(std::string manifest_name, std::string manifest_version,
                                      const std::vector<PackageStatus>& statuses,
                                      std::optional<std::string> retail_path) {
  ReadinessReport report;
  // The time of the export, not of the scan whose rows it holds.
  report.generated_at = now_rfc3339();
  report.retail_path = std::move(retail_path);
  report.manifest_name = std::move(manifest_name);
  report.manifest_version = std::move(manifest_version);
  report.packages = report_package_rows(statuses);
  // all_of is true for an empty range, so without the first test a report with no packages would
  // count as ready. Optional packages never block: one required row that is ready and one optional
  // row that is missing still give yes.
  report.ready_for_raid = !report.packages.empty() &&
                          std::all_of(report.packages.begin(), report.packages.end(), [](const ReportPackageRow& row) {
                            return !row.required || row.status == package_status_word::ready;
                          });
  return report;
}

std::vector<std::string> report_package_lines(const std::vector<ReportPackageRow>& rows) {
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (const ReportPackageRow& row : rows) {
    std::string line = row.status;
    // Pads to 16 characters so that names line up: a status of 5 gets 11 spaces, then the
    // separating one. A status longer than 16 is not cut and pushes its name to the right.
    if (line.size() < 16) line.append(16 - line.size(), ' ');
    line += " " + row.name + " installed=" + row.installed_version.value_or("missing") +
            " required=" + row.required_version;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string report_text(const ReadinessReport& report) {
  std::vector<std::string> lines = {
      "Quillmarrow report generated " + report.generated_at,
      "Toolkit data: " + report.manifest_name + " " + report.manifest_version,
      "Retail path: " + report.retail_path.value_or("unknown"),
      std::string("Ready for raid: ") + (report.ready_for_raid ? "yes" : "no"),
      "",
      "Packages:",
  };
  for (std::string& line : report_package_lines(report.packages)) lines.push_back(std::move(line));
  return join(lines, "\n");
}

MaybeFailure export_report(AppState& state, const std::filesystem::path& path, std::string_view format) {
  // The lock is held through the write, so a scan storing its results waits for the export.
  return state.with_session([&](const SessionState& session) -> MaybeFailure {
    // A scan without server data returns before it stores anything, so the manifest and rows of an
    // earlier scan can still be exported after it.
    if (!session.manifest) return Failure{"Load a manifest before exporting a report."};
    const ReadinessReport report = build_report_document(session.manifest->name, session.manifest->version,
                                                         session.statuses, session.last_retail_path);
    return write_file_atomically(path, wants_text(path, format) ? report_text(report) : json::encode_pretty(report),
                                 MissingFolders::fail);
  });
}

}  // namespace qm::readiness
