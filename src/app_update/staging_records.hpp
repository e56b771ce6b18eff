/*
 * Holds the two records exchanged with the page and, beside each, the Layout that ties its members
 * to JSON keys. The JSON codec works from these layouts, so a member without a field entry does
 * not take part in the exchange.
 */
#pragma once
// The staged installer the page hands back for the install, and the download's progress events.
#include "app_update/progress_phase_words.hpp"
#include "json/record.hpp"
#include "json/value.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace qm::app_update {

struct StagedAppUpdate {
  std::string version;
  std::string installer_path;
  // The same form normalized_digest produces, so two such digests compare as plain strings.
  std::string sha256;  // trimmed, lower case
  std::uint64_t size_bytes = 0;
  std::string staged_at;
};

struct AppUpdateProgress {
  std::string version;
  std::uint64_t downloaded_bytes = 0;
  std::optional<std::uint64_t> total_bytes;
  // Unlike total_bytes, this key is not marked omit_absent: a missing percentage is written as
  // null, while a missing total leaves its key out.
  json::Value percent;  // a number, or null when there is none
  std::string phase;    // one of kProgressPhaseWords
  std::optional<std::string> message;
};

}  // namespace qm::app_update

namespace qm::json {

template <>
struct Layout<app_update::StagedAppUpdate> {
  static constexpr std::string_view name = "StagedAppUpdate";
  // The keys are a contract with the page: renaming a member is free, changing a string here is
  // not. All five are required because the record comes back from outside.
  static constexpr auto fields = std::tuple{
      field("version", &app_update::StagedAppUpdate::version).required(),
      field("installerPath", &app_update::StagedAppUpdate::installer_path).required(),
      field("sha256", &app_update::StagedAppUpdate::sha256).required(),
      field("sizeBytes", &app_update::StagedAppUpdate::size_bytes).required(),
      field("stagedAt", &app_update::StagedAppUpdate::staged_at).required(),
  };
};

template <>
struct Layout<app_update::AppUpdateProgress> {
  static constexpr std::string_view name = "AppUpdateProgress";
  // A new phase word must be in kProgressPhaseWordSet before an event may carry it.
  static constexpr auto fields = std::tuple{
      field("version", &app_update::AppUpdateProgress::version),
      field("downloadedBytes", &app_update::AppUpdateProgress::downloaded_bytes),
      field("totalBytes", &app_update::AppUpdateProgress::total_bytes, omit_absent),
      field("percent", &app_update::AppUpdateProgress::percent),
      field("phase", &app_update::AppUpdateProgress::phase).one_of(app_update::kProgressPhaseWordSet),
      field("message", &app_update::AppUpdateProgress::message, omit_absent),
  };
};

}  // namespace qm::json
