/*
 * Plain records for a release and for the result of a check, each paired with a json::Layout that
 * ties its members to JSON keys. AppRelease is decoded from the feed's response and then handed on
 * to the download and the staged-file check; AppUpdateStatus wraps it with the outcome. The
 * records enforce nothing themselves: validate_release_metadata() does the checking.
 */
#pragma once
// The release feed's entry and the answer of a release check.
#include "json/record.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::app_update {

struct AppRelease {
  std::string platform;  // carried, never checked
  std::string version;
  std::string url;
  // Hexadecimal text; verify_staged_installer() normalizes it before comparing it with a computed
  // digest.
  std::string sha256;
  std::string notes;
  std::string published_at;
  // Only the expected total of the download's progress; never compared with what arrives.
  std::optional<std::uint64_t> size_bytes;

  friend bool operator==(const AppRelease&, const AppRelease&) = default;
};

struct AppUpdateStatus {
  std::string current_version;
  // Absent when the fetch or the field checks failed; otherwise set, whether or not it is newer.
  std::optional<AppRelease> latest;
  bool update_available = false;
  // fetch_app_update_status() returns right after adding a warning, so it leaves at most one here.
  std::vector<std::string> warnings;
  std::string checked_at;
  std::string source;
  bool supported = true;
};

}  // namespace qm::app_update

namespace qm::json {

template <>
struct Layout<app_update::AppRelease> {
  static constexpr std::string_view name = "AppRelease";
  // These keys are the wire format: a member can be renamed freely, a key only together with
  // whoever writes or reads the JSON.
  static constexpr auto fields = std::tuple{
      field("platform", &app_update::AppRelease::platform),
      field("version", &app_update::AppRelease::version),
      field("url", &app_update::AppRelease::url),
      field("sha256", &app_update::AppRelease::sha256),
      field("notes", &app_update::AppRelease::notes),
      field("publishedAt", &app_update::AppRelease::published_at),
      field("sizeBytes", &app_update::AppRelease::size_bytes, omit_absent),
  };
};

template <>
struct Layout<app_update::AppUpdateStatus> {
  static constexpr std::string_view name = "AppUpdateStatus";
  static constexpr auto fields = std::tuple{
      field("currentVersion", &app_update::AppUpdateStatus::current_version),
      field("latest", &app_update::AppUpdateStatus::latest, omit_absent),
      field("updateAvailable", &app_update::AppUpdateStatus::update_available),
      field("warnings", &app_update::AppUpdateStatus::warnings),
      field("checkedAt", &app_update::AppUpdateStatus::checked_at),
      field("source", &app_update::AppUpdateStatus::source),
      field("supported", &app_update::AppUpdateStatus::supported),
  };
};

}  // namespace qm::json
