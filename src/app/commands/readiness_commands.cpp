// The readiness commands: the scan on the blocking pool, the toolkit sync in the toolkit's own
// lane, the report export with the local commands.
#include "app/commands/command_registry.hpp"
#include "app/commands/shared_arguments.hpp"
#include "readiness/readiness_scan.hpp"
#include "readiness/report_export.hpp"
#include "readiness/toolkit_session.hpp"
#include "wow_path/game_folder.hpp"

#include <string>

namespace qm {

// The format travels as text and is not checked here; export_report receives whatever word the
// page sent.
struct ExportReportArgs {
  std::string path;
  std::string format;
};

template <>
struct json::Layout<ExportReportArgs> {
  static constexpr std::string_view name = "ExportReportArgs";
  static constexpr auto fields =
      std::tuple{json::field("path", &ExportReportArgs::path), json::field("format", &ExportReportArgs::format)};
};

void register_readiness_commands(CommandTable& table) {
  // The viewer is refreshed before run_scan starts, because it is one of the call's arguments.
  // Only the result member of what run_scan returns becomes the answer; the rest is dropped here.
  table.add<OptionalRetailPathArgs, ScanResult>(
      "scan", CommandMode::pool, [](const OptionalRetailPathArgs& args, CommandContext& context) {
        return readiness::run_scan(wow_path::GameFolder::named_by(args.retail_path), context.state,
                                   readiness::refreshed_viewer(context.state, context.services.credentials))
            .result;
      });

  // Takes no arguments: what to sync follows from the session state and the viewer, which is
  // refreshed first as it is for the scan.
  table.add<NoArguments, ToolkitSyncResult>(
      tooling("sync_toolkit"), CommandLane::toolkit, [](const NoArguments&, CommandContext& context) {
        return readiness::sync_toolkit(context.state,
                                       readiness::refreshed_viewer(context.state, context.services.credentials));
      });

  // Works from the session state and starts no scan of its own, so the page sends only the
  // destination and the format, not the report.
  table.add<ExportReportArgs, NullAnswer>(tooling("export_report"), CommandMode::lane,
                                          [](const ExportReportArgs& args, CommandContext& context) {
                                            return readiness::export_report(context.state, args.path, args.format);
                                          });
}

}  // namespace qm
