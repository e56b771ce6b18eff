// Backups, rollback and retired-item cleanup.
#include "app/commands/command_registry.hpp"
#include "app/commands/shared_arguments.hpp"
#include "install/backups/backups_newest_first.hpp"
#include "install/backups/install_backups.hpp"
#include "install/cleanup/cleanup_state.hpp"
#include "install/transaction/backup_rollback.hpp"
#include "readiness/install_flow.hpp"
#include "wow_path/game_folder.hpp"

#include <optional>
#include <string>
#include <vector>

namespace qm {

struct KeepRetiredItemArgs {
  std::string kind;
  std::string id;
  std::string fingerprint;
};

struct RemoveRetiredItemArgs {
  std::string id;
  std::string retail_path;
};

template <>
struct json::Layout<KeepRetiredItemArgs> {
  static constexpr std::string_view name = "KeepRetiredItemArgs";
  static constexpr auto fields =
      std::tuple{json::field("kind", &KeepRetiredItemArgs::kind), json::field("id", &KeepRetiredItemArgs::id),
                 json::field("fingerprint", &KeepRetiredItemArgs::fingerprint)};
};

template <>
struct json::Layout<RemoveRetiredItemArgs> {
  static constexpr std::string_view name = "RemoveRetiredItemArgs";
  // The member retail_path is filled from the key retailPath, so renaming the member leaves the
  // page's side as it is, while renaming the key does not.
  static constexpr auto fields = std::tuple{json::field("id", &RemoveRetiredItemArgs::id),
                                            json::field("retailPath", &RemoveRetiredItemArgs::retail_path)};
};

// The commands in the local lane run one at a time. remove_retired_item is on the pool and may run
// beside them, so the time its viewer refresh takes holds up no lane.
void register_cleanup_commands(CommandTable& table) {
  // Null, or the notice of a state file that could not be read and was kept aside, for the page to show.
  table.add<KeepRetiredItemArgs, std::optional<std::string>>(
      "keep_retired_item", CommandMode::lane, [](const KeepRetiredItemArgs& args, CommandContext&) {
        // Only the notice goes to the page; the rest of the StateFileWrite is dropped.
        return install::keep_cleanup_item(args.kind, args.id, args.fingerprint)
            .transform([](const StateFileWrite& kept) { return kept.notice; });
      });

  // A removal that faults still answers its record, with the fault as the message.
  table.add<RemoveRetiredItemArgs, OperationResult>(
      "remove_retired_item", CommandMode::pool,
      [](const RemoveRetiredItemArgs& args, CommandContext& context) {
        // The viewer is refreshed before the removal is entered, so if the refresh throws, nothing
        // has been removed yet and operation_failure makes the record from the fault text.
        return readiness::remove_retired_item(args.id, wow_path::GameFolder::named_by(args.retail_path), context.state,
                                              readiness::refreshed_viewer(context.state, context.services.credentials));
      },
      operation_failure);

  // Answers the same record type as remove_retired_item but names no fault answer, so an exception
  // here reaches the caller as plain error text.
  table.add<RetailPathArgs, OperationResult>(
      tooling("rollback_latest"), CommandMode::lane, [](const RetailPathArgs& args, CommandContext&) {
        return install::rollback_latest(wow_path::GameFolder::named_by(args.retail_path));
      });

  // Takes its turn in the same lane as rollback_latest, so a list asked for after a rollback is
  // read once that rollback has finished.
  table.add<NoArguments, std::vector<install::BackupListEntry>>(
      tooling("list_backups"), CommandMode::lane,
      [](const NoArguments&, CommandContext&) { return install::list_backups(); });

  table.add<NoArguments, NullAnswer>(
      tooling("open_backup_folder"), CommandMode::lane,
      [](const NoArguments&, CommandContext& context) { return install::open_backups_dir(context.services.opener); });
}

}  // namespace qm
