/*
 * Boils a finished scan down to one line of text. The verdict on the required packages comes
 * first; the warnings and the metadata path are appended only when present.
 */
#include "readiness/scan_summary.hpp"

#include "common/text/text.hpp"
#include "model/package_status_words.hpp"

#include <algorithm>

namespace qm::readiness {

std::string scan_summary(const std::vector<PackageStatus>& statuses, const std::vector<std::string>& warnings,
                         const std::optional<std::string>& metadata_path) {
  // An optional package does not count, whatever its status. A required one counts unless its
  // status equals the ready word exactly.
  const auto attention = std::count_if(statuses.begin(), statuses.end(), [](const PackageStatus& status) {
    return status.package.required && status.status != package_status_word::ready;
  });
  std::string summary = attention == 0
                            ? std::string("Scan complete. Required packages are ready.")
                            : "Scan complete. " + std::to_string(attention) + " required packages need attention.";
  if (!warnings.empty()) summary += " Warnings: " + join(warnings, " | ");
  if (metadata_path) summary += " Generated in-game metadata: " + *metadata_path + ".";
  return summary;
}

}  // namespace qm::readiness
