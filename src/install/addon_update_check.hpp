#pragma once
// The guild's own add-ons (source type "serverhosted" or "bundledaddon") reduced from a scan's
// status rows to the update rows of the Settings card, and the rows a one-click update installs.
#include "json/record.hpp"
#include "model/package_status.hpp"
#include "model/package_status_words.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::install {

struct AddonUpdateStatus {
  std::string id;
  // The package name, or its id when the name is blank.
  std::string name;
  std::string required_version;
  std::optional<std::string> installed_version;
  std::string status;
  bool can_install = false;
  // From the status text alone (is_installable_status).
  bool needs_update = false;
  std::string details;
  // Per install target its add-on folder, else its path; blank ones left out.
  std::vector<std::string> install_targets;

  friend bool operator==(const AddonUpdateStatus&, const AddonUpdateStatus&) = default;
};

struct AddonUpdateCheck {
  std::vector<AddonUpdateStatus> addons;
  std::optional<std::string> toolkit_version;
  std::uint64_t pending_count = 0;
  std::vector<std::string> warnings;
  std::string checked_at;
  std::optional<std::string> retail_path;

  friend bool operator==(const AddonUpdateCheck&, const AddonUpdateCheck&) = default;
};

// The package's source type is "serverhosted" or "bundledaddon" in any ASCII case, untrimmed.
bool is_server_hosted_or_bundled_addon(const PackageStatus& row);

AddonUpdateStatus addon_update_status(const PackageStatus& row);

// The update rows of the own add-ons among `rows`, in row order.
std::vector<AddonUpdateStatus> collect_addon_update_rows(const std::vector<PackageStatus>& rows);

// Copies of the own add-on rows that can be installed and whose status is pending: what
// `update_qmw_addons` installs.
std::vector<PackageStatus> installable_own_addon_statuses(const std::vector<PackageStatus>& rows);

// The check of a scan's rows; a missing check time becomes the current time.
AddonUpdateCheck build_addon_update_check(const std::vector<PackageStatus>& rows,
                                          std::optional<std::string> toolkit_version,
                                          std::optional<std::string> retail_path, std::vector<std::string> warnings,
                                          std::optional<std::string> checked_at);

// The check answered when the scan itself could not run: no rows, the reason as the only warning.
AddonUpdateCheck failed_addon_update_check(std::string reason);

}  // namespace qm::install

template <>
struct qm::json::Layout<qm::install::AddonUpdateStatus> {
  using Row = qm::install::AddonUpdateStatus;
  static constexpr std::string_view name = "AddonUpdateStatus";
  static constexpr auto fields = std::tuple{
      json::field("id", &Row::id),
      json::field("name", &Row::name),
      json::field("requiredVersion", &Row::required_version),
      json::field("installedVersion", &Row::installed_version, json::omit_absent),
      json::field("status", &Row::status).one_of(kPackageStatusWordSet),
      json::field("canInstall", &Row::can_install),
      json::field("needsUpdate", &Row::needs_update),
      json::field("details", &Row::details),
      json::field("installTargets", &Row::install_targets),
  };
};

template <>
struct qm::json::Layout<qm::install::AddonUpdateCheck> {
  using Check = qm::install::AddonUpdateCheck;
  static constexpr std::string_view name = "AddonUpdateCheck";
  static constexpr auto fields = std::tuple{
      json::field("addons", &Check::addons),
      json::field("toolkitVersion", &Check::toolkit_version, json::omit_absent),
      json::field("pendingCount", &Check::pending_count),
      json::field("warnings", &Check::warnings),
      json::field("checkedAt", &Check::checked_at),
      json::field("retailPath", &Check::retail_path, json::omit_absent),
  };
};
