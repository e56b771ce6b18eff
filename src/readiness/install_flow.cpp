/*
 * Runs a new scan, picks rows or an item out of its result and passes them to the install or
 * cleanup code. The three installs share one path: scan, stop if there is no server data, let the
 * caller's function pick rows, then install them or answer with the caller's batch for an empty
 * pick. The update check and the removal call the scan directly, since one only reports and the
 * other looks in the retired items instead of the package rows. The folder acted on is the one the
 * scan returned, which matters when none was requested and detection chose it.
 */
#include "readiness/install_flow.hpp"

#include "common/text/text.hpp"
#include "common/text/text_lists.hpp"
#include "install/cleanup/retired_item_removal.hpp"
#include "readiness/readiness_scan.hpp"

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <utility>
#include <variant>

namespace qm::readiness {
namespace {

using install::InstallBatchResult;
using wow_path::GameFolder;

// What the scan-first opening hands on: the scan's rows and the folder it looked at, the one to
// install into.
struct ScannedRows {
  std::vector<PackageStatus> statuses;
  std::optional<GameFolder> game_folder;
};

// Gives either rows to go on with or a finished batch that the caller must return as its answer.
std::variant<ScannedRows, InstallBatchResult> scan_first(const std::optional<GameFolder>& game_folder, AppState& state,
                                                         const ViewerResolver& resolve_viewer) {
  ScanOutcome scan = run_scan(game_folder, state, resolve_viewer);
  // The toolkit is missing only when the fetch failed and the session held no copy either. With a
  // session copy the install goes ahead on that data.
  if (!scan.result.toolkit) return install::one_failure_batch(std::move(scan.result.summary));
  return ScannedRows{std::move(scan.result.statuses), std::move(scan.game_folder)};
}

// The scan-first opening, then `pick` over its rows; nothing picked answers `when_nothing`.
InstallBatchResult install_picked(
    const std::optional<GameFolder>& game_folder, AppState& state, const ViewerResolver& resolve_viewer,
    const std::filesystem::path& resource_dir,
    const std::function<std::vector<PackageStatus>(const std::vector<PackageStatus>&)>& pick,
    const std::function<InstallBatchResult()>& when_nothing) {
  auto opened = scan_first(game_folder, state, resolve_viewer);
  // The stopped case has to be handled first: std::get below throws if the variant holds the
  // batch.
  if (auto* stopped = std::get_if<InstallBatchResult>(&opened)) return std::move(*stopped);
  const ScannedRows& scanned = std::get<ScannedRows>(opened);
  const std::vector<PackageStatus> rows = pick(scanned.statuses);
  // Answered here, so the installer is never called with an empty list.
  if (rows.empty()) return when_nothing();
  return install::install_selected_packages(rows, scanned.game_folder, resource_dir);
}

}  // namespace

InstallBatchResult install_package(const std::string& package_id, const std::optional<GameFolder>& game_folder,
                                   AppState& state, const ViewerResolver& resolve_viewer,
                                   const std::filesystem::path& resource_dir) {
  // The functions capture by reference, which holds because install_picked calls them before it
  // returns and does not keep them.
  return install_picked(
      game_folder, state, resolve_viewer, resource_dir,
      [&](const std::vector<PackageStatus>& statuses) {
        const auto row = std::find_if(statuses.begin(), statuses.end(), [&](const PackageStatus& status) {
          return equals_ignoring_ascii_case(status.package.id, package_id);
        });
        // At most one row is passed on, the first match in scan order, so "Raid-Tools" finds
        // "raid-tools" and a second row with the same id is left alone.
        return row == statuses.end() ? std::vector<PackageStatus>{} : std::vector<PackageStatus>{*row};
      },
      [] { return install::one_failure_batch("Selected package is no longer in the current scan."); });
}

InstallBatchResult install_where(const std::string& kind, const std::optional<GameFolder>& game_folder,
                                 const std::vector<std::string>& excluded_package_ids, AppState& state,
                                 const ViewerResolver& resolve_viewer, const std::filesystem::path& resource_dir) {
  // Filled once before the scan and then used for every row. It must outlive the install_picked
  // call, as the picking function refers to it.
  std::set<std::string> excluded;
  lowercase_id_set(excluded_package_ids, excluded);
  return install_picked(
      game_folder, state, resolve_viewer, resource_dir,
      [&](const std::vector<PackageStatus>& statuses) {
        std::vector<PackageStatus> rows;
        std::copy_if(statuses.begin(), statuses.end(), std::back_inserter(rows),
                     [&](const PackageStatus& row) { return install::matches_install_kind(row, kind, excluded); });
        return rows;
      },
      [] { return install::one_skip_batch("Nothing installable needs action."); });
}

InstallBatchResult update_companion_addons(const std::optional<GameFolder>& game_folder, AppState& state,
                                           const ViewerResolver& resolve_viewer,
                                           const std::filesystem::path& resource_dir) {
  // The picking rule is the install code's own function, passed in directly; an empty pick counts
  // as a skip, not a failure.
  return install_picked(game_folder, state, resolve_viewer, resource_dir, install::installable_own_addon_statuses,
                        [] { return install::one_skip_batch("Quillmarrow companion addons are already up to date."); });
}

install::AddonUpdateCheck check_companion_addon_updates(const std::optional<GameFolder>& game_folder, AppState& state,
                                                        const ViewerResolver& resolve_viewer) {
  // Only the result is kept, as nothing here touches the game folder.
  ScanResult scan = run_scan(game_folder, state, resolve_viewer).result;
  std::optional<std::string> toolkit_version;
  // Missing server data does not end the check. The version then stays unset, the rows are empty,
  // and the scan's warnings carry the fetch errors to the caller.
  if (scan.toolkit) toolkit_version = scan.toolkit->version;
  return install::build_addon_update_check(scan.statuses, std::move(toolkit_version), std::move(scan.retail_path),
                                           std::move(scan.latest_warnings), std::move(scan.latest_checked_at));
}

OperationResult remove_retired_item(const std::string& id, const std::optional<GameFolder>& game_folder,
                                    AppState& state, const ViewerResolver& resolve_viewer) {
  ScanOutcome scan = run_scan(game_folder, state, resolve_viewer);
  if (!scan.result.toolkit) return operation_failure(std::move(scan.result.summary));
  // A reference into the scan's own toolkit, so the scan must stay alive and unmoved until the
  // cleanup call below has returned.
  const auto& items = scan.result.toolkit->retired_items;
  const auto item = std::find_if(items.begin(), items.end(), [&](const RetiredItem& retired) {
    return equals_ignoring_ascii_case(retired.id, id);
  });
  // The id has to be in the retired list of this scan, so an id from an outdated page, or one that
  // was never retired, removes nothing.
  if (item == items.end()) return operation_failure("Selected cleanup item is no longer in server data.");
  return install::cleanup_retired_package(*item, scan.game_folder);
}

}  // namespace qm::readiness
