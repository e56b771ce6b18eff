#pragma once
// One catalogue package judged against the game folder: the heart of the scan result.
#include "json/record.hpp"
#include "model/managed_package.hpp"
#include "model/package_status_words.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace qm {

struct PackageStatus {
  ManagedPackage package;
  // One of kPackageStatusWords.
  std::string status;
  std::optional<std::string> installed_version;
  std::optional<std::int32_t> installed_interface;
  bool is_installed = false;
  bool needs_update = false;
  bool can_install = false;
  // One of kPackageActionWords.
  std::string action;
  std::string details;

  friend bool operator==(const PackageStatus&, const PackageStatus&) = default;
};

// The app can fix the row itself: it can install the package, and its status is one installing or
// updating fixes. The page reads it as the row's `installable` key rather than working it out again.
inline bool is_installable(const PackageStatus& row) { return row.can_install && is_installable_status(row.status); }

template <>
struct json::Layout<PackageStatus> {
  static constexpr std::string_view name = "PackageStatus";
  static constexpr auto fields = std::tuple{
      json::field("package", &PackageStatus::package),
      json::field("status", &PackageStatus::status).one_of(kPackageStatusWordSet),
      json::field("installedVersion", &PackageStatus::installed_version),
      json::field("installedInterface", &PackageStatus::installed_interface),
      json::field("isInstalled", &PackageStatus::is_installed),
      json::field("needsUpdate", &PackageStatus::needs_update),
      json::field("canInstall", &PackageStatus::can_install),
      json::field("action", &PackageStatus::action).one_of(kPackageActionWordSet),
      json::field("details", &PackageStatus::details),
      json::derived("installable", &is_installable),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<PackageStatus>;

}  // namespace qm
