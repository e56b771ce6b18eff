#include "readiness/readiness_scan.hpp"

#include "addon_scanner/installed_addons.hpp"
#include "addon_scanner/package_status_evaluation.hpp"
#include "common/local_config.hpp"
#include "common/record_lists.hpp"
#include "common/text/utf8.hpp"
#include "install/cleanup/cleanup_suggestions.hpp"
#include "install/transaction/operations_under_way.hpp"
#include "presets/generated_presets.hpp"
#include "readiness/feature_gates.hpp"
#include "readiness/generated_packages_lua.hpp"
#include "readiness/manifest_from_snapshot.hpp"
#include "readiness/scan_summary.hpp"
#include "readiness/toolkit_fetch.hpp"

#include <filesystem>
#include <functional>
#include <future>

namespace qm::readiness {
namespace {

struct ChosenSnapshot {
  std::optional<ToolkitSnapshot> toolkit;
  std::vector<std::string> warnings;
  std::optional<std::string> synced_at;
};

// The fetched snapshot, else the session's copy with a warning saying so.
ChosenSnapshot choose_snapshot(ToolkitSyncResult& fetched, AppState& state) {
  if (fetched.toolkit) return {std::move(fetched.toolkit), fetched.warnings, fetched.synced_at};
  return state.with_session([&](const SessionState& session) {
    ChosenSnapshot chosen{std::nullopt, fetched.errors, std::nullopt};
    if (session.toolkit) {
      chosen.warnings.push_back("Using current server data from this session.");
      chosen.toolkit = session.toolkit;
      chosen.synced_at = session.toolkit_synced_at;
    }
    return chosen;
  });
}

}  // namespace

ScanOutcome run_scan(const std::optional<wow_path::GameFolder>& requested_folder, AppState& state,
                     const ViewerResolver& resolve_viewer) {
  ScanOutcome outcome{{}, requested_folder ? requested_folder : wow_path::GameFolder::detected()};
  ScanResult& result = outcome.result;
  const std::optional<std::filesystem::path> folder =
      outcome.game_folder ? std::optional(outcome.game_folder->path()) : std::nullopt;
  if (folder) result.retail_path = utf8_lossy(folder->string());

  ToolkitSyncResult fetched = fetch_toolkit_snapshot();
  ChosenSnapshot chosen = choose_snapshot(fetched, state);
  if (!chosen.toolkit) {
    result.latest_warnings = fetched.errors;
    result.summary = std::string(kNoServerDataText);
    return outcome;
  }
  const ToolkitSnapshot& snapshot = *chosen.toolkit;

  // The viewer is looked up (in the keyring, and at the web service when signed in) while the
  // add-on folders are read: neither waits for the other.
  std::future<AuthViewer> viewer = std::async(std::launch::async, std::cref(resolve_viewer));
  const std::vector<AddonTocInfo> installed =
      folder ? addon_scanner::list_installed_addons(*folder) : std::vector<AddonTocInfo>{};
  const std::string viewer_tier = normalize_viewer_tier(viewer.get().tier);
  ManifestDocument manifest = manifest_from_snapshot(snapshot, viewer_tier);

  result.statuses = addon_scanner::evaluate_package_statuses(manifest, installed, folder);
  install::flag_changes_under_way(result.statuses);
  result.cleanup_suggestions = install::scan_cleanup_suggestions(snapshot.retired_items, installed, folder);

  const FeatureGates gates = merge_feature_gates(snapshot.feature_gates);
  if (folder) {
    const GeneratedPackagesInput metadata{result.statuses, snapshot.weakauras, snapshot.retired_items, snapshot.version,
                                          gates,           viewer_tier};
    // A failed write only leaves the metadata out of the result and the summary.
    if (auto written = write_generated_packages_lua(*folder, metadata))
      result.metadata_path = utf8_lossy(written->string());
    // Like the metadata, the in-game preset list is best effort: a failed write never fails the scan.
    (void)presets::write_generated_presets(*folder, presets_for_viewer_tier(snapshot.presets, viewer_tier),
                                           snapshot.version, local_config_apply_enabled());
  }

  result.latest_checked_at = chosen.synced_at ? chosen.synced_at : std::optional<std::string>(snapshot.published_at);
  result.summary = scan_summary(result.statuses, chosen.warnings, result.metadata_path);
  result.latest_warnings = std::move(chosen.warnings);

  // The session gets its own copies, made before the lock is taken so it is held only to swap them in.
  std::optional<ToolkitSnapshot> session_toolkit = snapshot;
  std::optional<ManifestDocument> session_manifest = manifest;
  std::vector<PackageStatus> session_statuses = result.statuses;
  state.with_session([&](SessionState& session) {
    session.toolkit.swap(session_toolkit);
    session.manifest.swap(session_manifest);
    session.statuses.swap(session_statuses);
    session.last_retail_path = result.retail_path;
    session.toolkit_synced_at = result.latest_checked_at;
  });
  result.toolkit = std::move(chosen.toolkit);
  result.manifest = std::move(manifest);
  return outcome;
}

}  // namespace qm::readiness
