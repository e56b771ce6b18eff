// Backups, rollback and retired-item cleanup.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "app/session_access.hpp"
#include "base/maybe_failure.hpp"
#include "common/files/path_helpers.hpp"
#include "common/os_error.hpp"
#include "common/text/text.hpp"
#include "install/backups/backup_rollback.hpp"
#include "install/backups/backups_newest_first.hpp"
#include "install/backups/install_backups.hpp"
#include "install/cleanup/cleanup_state.hpp"
#include "install/cleanup/retired_item_removal.hpp"
#include "readiness/readiness_scan.hpp"
#include "wow_path/game_folder.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

namespace qm {
namespace {

using wow_path::GameFolder;

// A fresh scan picks the item out of the server data as it is now, not as the page last saw it,
// and the removal acts on the folder that scan looked at.
OperationResult remove_retired_item_blocking_job(const std::string& id, const std::optional<GameFolder>& game_folder,
                                                 CommandContext& context) {
  readiness::ScanOutcome scan = readiness::run_scan(game_folder, context.state, [&context] {
    return resolve_viewer(context.state, context.services.credentials, true);
  });
  if (!scan.result.toolkit) return operation_failure(std::move(scan.result.summary));
  const auto& items = scan.result.toolkit->retired_items;
  const auto item = std::find_if(items.begin(), items.end(), [&](const RetiredItem& retired) {
    return equals_ignoring_ascii_case(retired.id, id);
  });
  if (item == items.end()) return operation_failure("Selected cleanup item is no longer in server data.");
  return install::cleanup_retired_package(*item, scan.game_folder);
}

OperationResult rollback_latest(const std::optional<GameFolder>& game_folder) {
  if (!game_folder) return operation_failure("Select a valid WoW _retail_ folder before rolling back.");
  return install::rollback_latest_body(game_folder->path());
}

MaybeFailure open_backup_folder(Opener& opener) {
  const std::filesystem::path folder = install::backups_dir();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Failure{os_error_text(error)};
  return opener.open(path_text(folder));
}

}  // namespace

void register_cleanup_commands(CommandTable& table) {
  table.add("keep_retired_item", CommandMode::lane, {"kind", "id", "fingerprint"},
            [](const CommandArgs& args, CommandContext&) {
              const auto kind = args.required<std::string>("kind");
              const auto id = args.required<std::string>("id");
              const auto fingerprint = args.required<std::string>("fingerprint");
              const Result<StateFileWrite> kept = install::keep_cleanup_item(kind, id, fingerprint);
              if (!kept) return answer_error(kept.error());
              // The page shows the notice of a state file that could not be read and was kept aside.
              return kept->notice ? answer_value(*kept->notice) : answer_null();
            });

  table.add(
      "remove_retired_item", CommandMode::pool, {"id", "retailPath"},
      [](const CommandArgs& args, CommandContext& context) {
        const auto id = args.required<std::string>("id");
        const auto game_folder = GameFolder::named_by(args.required<std::string>("retailPath"));
        return answer_value(remove_retired_item_blocking_job(id, game_folder, context));
      },
      // A removal that faults still answers its record, with the fault as the message.
      [](const std::string& fault) { return answer_value(operation_failure(fault)); });

  table.add("rollback_latest", CommandMode::lane, tooling({"retailPath"}),
            [](const CommandArgs& args, CommandContext&) {
              return answer_value(rollback_latest(GameFolder::named_by(args.required<std::string>("retailPath"))));
            });

  table.add("list_backups", CommandMode::lane, tooling(),
            [](const CommandArgs&, CommandContext&) { return answer_value(install::list_backups_body()); });

  table.add("open_backup_folder", CommandMode::lane, tooling(), [](const CommandArgs&, CommandContext& context) {
    if (auto error = open_backup_folder(context.services.opener)) return answer_error(std::move(*error));
    return answer_null();
  });
}

}  // namespace qm
