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
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<PackageStatus>;

}  // namespace qm
