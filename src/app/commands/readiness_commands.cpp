// The readiness commands: the scan on the blocking pool, the toolkit sync in the toolkit's own
// lane, the report export with the local commands.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "app/session_access.hpp"
#include "readiness/readiness_report.hpp"
#include "readiness/readiness_scan.hpp"
#include "readiness/toolkit_session.hpp"
#include "wow_path/game_folder.hpp"

#include <optional>
#include <string>

namespace qm {
namespace {

// The viewer from the web service (stale roles refreshed), else the one the session holds.
readiness::ViewerResolver refreshed_viewer(CommandContext& context) {
  return [&context] { return resolve_viewer(context.state, context.services.credentials, true); };
}

ScanResult scan_blocking_job(const std::optional<wow_path::GameFolder>& game_folder, CommandContext& context) {
  return readiness::run_scan(game_folder, context.state, refreshed_viewer(context)).result;
}

}  // namespace

void register_readiness_commands(CommandTable& table) {
  table.add("scan", CommandMode::pool, {"retailPath?"}, [](const CommandArgs& args, CommandContext& context) {
    const auto game_folder = wow_path::GameFolder::named_by(args.optional<std::string>("retailPath"));
    return answer_value(scan_blocking_job(game_folder, context));
  });

  table.add("sync_toolkit", CommandLane::toolkit, tooling(), [](const CommandArgs&, CommandContext& context) {
    return answer_value(readiness::sync_toolkit(context.state, refreshed_viewer(context)));
  });

  table.add("export_report", CommandMode::lane, tooling({"path", "format"}),
            [](const CommandArgs& args, CommandContext& context) {
              const auto path = args.required<std::string>("path");
              const auto format = args.required<std::string>("format");
              if (auto error = readiness::export_report(context.state, path, format))
                return answer_error(std::move(*error));
              return answer_null();
            });
}

}  // namespace qm
