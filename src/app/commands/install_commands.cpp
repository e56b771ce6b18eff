// The package installation commands: single installs, batches, and the companion add-on update
// check. Each makes the game folder from its argument once, begins with a readiness scan of its
// own, and acts only on the rows that scan found, in the folder it looked at.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "app/session_access.hpp"
#include "common/text/text.hpp"
#include "common/text/text_lists.hpp"
#include "install/addon_update_check.hpp"
#include "install/install_batch.hpp"
#include "readiness/readiness_scan.hpp"
#include "wow_path/game_folder.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace qm {
namespace {

using install::InstallBatchResult;
using wow_path::GameFolder;

readiness::ScanOutcome fresh_scan(const std::optional<GameFolder>& game_folder, CommandContext& context) {
  return readiness::run_scan(game_folder, context.state,
                             [&context] { return resolve_viewer(context.state, context.services.credentials, true); });
}

// What the scan-first opening hands on: the scan's rows and the folder it looked at, the one to
// install into.
struct ScannedRows {
  std::vector<PackageStatus> statuses;
  std::optional<GameFolder> game_folder;
};

// A scan without server data ends the job with its summary as the one failure.
std::variant<ScannedRows, InstallBatchResult> scan_first(const std::optional<GameFolder>& game_folder,
                                                         CommandContext& context) {
  readiness::ScanOutcome scan = fresh_scan(game_folder, context);
  if (!scan.result.toolkit) return install::one_failure_batch(std::move(scan.result.summary));
  return ScannedRows{std::move(scan.result.statuses), std::move(scan.game_folder)};
}

// The scan-first opening, then `pick` over its rows; nothing picked answers `when_nothing`.
InstallBatchResult install_picked(
    const std::optional<GameFolder>& game_folder, CommandContext& context,
    const std::function<std::vector<PackageStatus>(const std::vector<PackageStatus>&)>& pick,
    const std::function<InstallBatchResult()>& when_nothing) {
  auto opened = scan_first(game_folder, context);
  if (auto* stopped = std::get_if<InstallBatchResult>(&opened)) return std::move(*stopped);
  const ScannedRows& scanned = std::get<ScannedRows>(opened);
  const std::vector<PackageStatus> rows = pick(scanned.statuses);
  if (rows.empty()) return when_nothing();
  return install::install_selected_packages(rows, scanned.game_folder, context.services.resource_dir);
}

InstallBatchResult install_package_blocking_job(const std::string& package_id,
                                                const std::optional<GameFolder>& game_folder, CommandContext& context) {
  return install_picked(
      game_folder, context,
      [&](const std::vector<PackageStatus>& statuses) {
        const auto row = std::find_if(statuses.begin(), statuses.end(), [&](const PackageStatus& status) {
          return equals_ignoring_ascii_case(status.package.id, package_id);
        });
        return row == statuses.end() ? std::vector<PackageStatus>{} : std::vector<PackageStatus>{*row};
      },
      [] { return install::one_failure_batch("Selected package is no longer in the current scan."); });
}

InstallBatchResult install_where_blocking_job(const std::string& kind, const std::optional<GameFolder>& game_folder,
                                              const std::vector<std::string>& excluded_package_ids,
                                              CommandContext& context) {
  std::set<std::string> excluded;
  lowercase_id_set(excluded_package_ids, excluded);
  return install_picked(
      game_folder, context,
      [&](const std::vector<PackageStatus>& statuses) {
        std::vector<PackageStatus> rows;
        std::copy_if(statuses.begin(), statuses.end(), std::back_inserter(rows),
                     [&](const PackageStatus& row) { return install::matches_install_kind(row, kind, excluded); });
        return rows;
      },
      [] { return install::one_skip_batch("Nothing installable needs action."); });
}

InstallBatchResult update_addons_blocking_job(const std::optional<GameFolder>& game_folder, CommandContext& context) {
  return install_picked(game_folder, context, install::installable_own_addon_statuses,
                        [] { return install::one_skip_batch("Quillmarrow companion addons are already up to date."); });
}

install::AddonUpdateCheck check_addon_updates_blocking_job(const std::optional<GameFolder>& game_folder,
                                                           CommandContext& context) {
  ScanResult scan = fresh_scan(game_folder, context).result;
  std::optional<std::string> toolkit_version;
  if (scan.toolkit) toolkit_version = scan.toolkit->version;
  return install::build_addon_update_check(scan.statuses, std::move(toolkit_version), std::move(scan.retail_path),
                                           std::move(scan.latest_warnings), std::move(scan.latest_checked_at));
}

// A job that faults answers its record all the same, with the fault as the one failure.
CommandAnswer batch_fault(const std::string& fault) { return answer_value(install::one_failure_batch(fault)); }

}  // namespace

void register_install_commands(CommandTable& table) {
  table.add(
      "install_package", CommandMode::pool, {"packageId", "retailPath"},
      [](const CommandArgs& args, CommandContext& context) {
        const auto package_id = args.required<std::string>("packageId");
        const auto game_folder = GameFolder::named_by(args.required<std::string>("retailPath"));
        return answer_value(install_package_blocking_job(package_id, game_folder, context));
      },
      batch_fault);

  table.add(
      "install_where", CommandMode::pool, {"kind", "retailPath", "excludedPackageIds?"},
      [](const CommandArgs& args, CommandContext& context) {
        const auto kind = args.required<std::string>("kind");
        const auto game_folder = GameFolder::named_by(args.required<std::string>("retailPath"));
        auto excluded = args.optional<std::vector<std::string>>("excludedPackageIds");
        return answer_value(install_where_blocking_job(
            kind, game_folder, std::move(excluded).value_or(std::vector<std::string>{}), context));
      },
      batch_fault);

  table.add(
      "update_qmw_addons", CommandMode::pool, {"retailPath"},
      [](const CommandArgs& args, CommandContext& context) {
        const auto game_folder = GameFolder::named_by(args.required<std::string>("retailPath"));
        return answer_value(update_addons_blocking_job(game_folder, context));
      },
      batch_fault);

  table.add(
      "check_qmw_addon_updates", CommandMode::pool, {"retailPath?"},
      [](const CommandArgs& args, CommandContext& context) {
        const auto game_folder = GameFolder::named_by(args.optional<std::string>("retailPath"));
        return answer_value(check_addon_updates_blocking_job(game_folder, context));
      },
      [](const std::string& fault) { return answer_value(install::failed_addon_update_check(fault)); });
}

}  // namespace qm
