/*
 * Picks the own add-ons out of a scan's package rows and sums them up.
 * is_server_hosted_or_bundled_addon selects the rows on both paths: collect_addon_update_rows
 * reduces them to display rows for build_addon_update_check, while installable_own_addon_statuses
 * keeps whole PackageStatus rows. failed_addon_update_check answers with the same result type when
 * there are no rows to judge.
 */
#include "install/addon_update_check.hpp"

#include "common/record_lists.hpp"
#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"
#include "model/package_source_kinds.hpp"
#include "model/package_status_words.hpp"

#include <algorithm>

namespace qm::install {

bool is_server_hosted_or_bundled_addon(const PackageStatus& row) {
  const std::string& type = row.package.source.type;
  return equals_ignoring_ascii_case(type, package_source_kind::server_hosted) ||
         equals_ignoring_ascii_case(type, package_source_kind::bundled_addon);
}

AddonUpdateStatus addon_update_status(const PackageStatus& row) {
  const ManagedPackage& package = row.package;
  return {
      .id = package.id,
      .name = is_blank(package.name) ? package.id : package.name,
      .required_version = package.version,
      .installed_version = row.installed_version,
      .status = row.status,
      .can_install = row.can_install,
      .needs_update = is_installable_status(row.status),
      .details = row.details,
      .install_targets = install_target_folder_names(package.install_targets),
  };
}

std::vector<AddonUpdateStatus> collect_addon_update_rows(const std::vector<PackageStatus>& rows) {
  std::vector<AddonUpdateStatus> out;
  for (const PackageStatus& row : rows) {
    if (is_server_hosted_or_bundled_addon(row)) out.push_back(addon_update_status(row));
  }
  return out;
}

std::vector<PackageStatus> installable_own_addon_statuses(const std::vector<PackageStatus>& rows) {
  std::vector<PackageStatus> out;
  // Asks is_installable about the whole row, whereas needs_update looks at the status text alone,
  // so this list need not be as long as pending_count.
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
               [](const PackageStatus& row) { return is_server_hosted_or_bundled_addon(row) && is_installable(row); });
  return out;
}

AddonUpdateCheck build_addon_update_check(const std::vector<PackageStatus>& rows,
                                          std::optional<std::string> toolkit_version,
                                          std::optional<std::string> retail_path, std::vector<std::string> warnings,
                                          std::optional<std::string> checked_at) {
  AddonUpdateCheck check;
  check.addons = collect_addon_update_rows(rows);
  check.toolkit_version = std::move(toolkit_version);
  // Counts the reduced rows, so it must come after check.addons is filled; three add-ons of which
  // two have needs_update set give 2, whatever their can_install says.
  check.pending_count = static_cast<std::uint64_t>(
      std::count_if(check.addons.begin(), check.addons.end(), [](const auto& row) { return row.needs_update; }));
  check.warnings = std::move(warnings);
  // Only an absent time is replaced; an empty string passed in is kept.
  check.checked_at = checked_at ? std::move(*checked_at) : now_rfc3339();
  check.retail_path = std::move(retail_path);
  return check;
}

AddonUpdateCheck failed_addon_update_check(std::string reason) {
  AddonUpdateCheck check;
  // The other fields keep their defaults, so a pending_count of 0 does not by itself mean that the
  // scan found nothing pending.
  check.warnings = {std::move(reason)};
  check.checked_at = now_rfc3339();
  return check;
}

}  // namespace qm::install
