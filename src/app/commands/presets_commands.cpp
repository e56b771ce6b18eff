// Saved-variables presets and the M+ trash setup.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "app/session_access.hpp"
#include "common/local_config.hpp"
#include "common/record_lists.hpp"
#include "model/auth_viewer.hpp"
#include "presets/accept_preset.hpp"
#include "presets/acceptance_state.hpp"
#include "presets/backup_restore.hpp"
#include "presets/decline_preset.hpp"
#include "presets/mplus_trash_job.hpp"
#include "presets/preset_overview.hpp"

namespace qm {
namespace {

// The session's presets that the viewer (asked afresh, stale roles kept) may see.
Result<presets::VisiblePresets> visible_presets(CommandContext& context) {
  Result<ToolkitSnapshot> toolkit = require_session_toolkit(context.state);
  if (!toolkit) return toolkit.failure();
  const AuthViewer viewer = resolve_viewer(context.state, context.services.credentials, false);
  return presets::VisiblePresets{presets_for_viewer_tier(toolkit->presets, normalize_viewer_tier(viewer.tier)),
                                 std::move(toolkit->version)};
}

}  // namespace

void register_presets_commands(CommandTable& table) {
  table.add("list_presets", CommandLane::presets, {}, [](const CommandArgs&, CommandContext& context) {
    const Result<presets::VisiblePresets> visible = visible_presets(context);
    if (!visible) return answer_error(visible.error());
    return answer_value(presets::load_presets_overview(visible->presets));
  });

  table.add("accept_preset", CommandLane::presets, {"presetId", "retailPath?", "audioCuesEnabled?"},
            [](const CommandArgs& args, CommandContext& context) {
              presets::AcceptPresetRequest request{args.required<std::string>("presetId"),
                                                   args.optional<std::string>("retailPath"),
                                                   args.optional<bool>("audioCuesEnabled").value_or(true)};
              const Result<presets::VisiblePresets> visible = visible_presets(context);
              if (!visible) return answer_error(visible.error());
              return answer_result(presets::accept_preset(*visible, request, context.state, context.services.processes,
                                                          local_config_apply_enabled()));
            });

  table.add("decline_preset", CommandLane::presets, {"presetId"}, [](const CommandArgs& args, CommandContext& context) {
    const auto preset_id = args.required<std::string>("presetId");
    const Result<presets::VisiblePresets> visible = visible_presets(context);
    if (!visible) return answer_error(visible.error());
    return answer_result(presets::decline_preset(*visible, preset_id, context.state, local_config_apply_enabled()));
  });

  table.add("restore_preset_backup", CommandLane::presets, {"backupId"},
            [](const CommandArgs& args, CommandContext& context) {
              const auto backup_id = args.required<std::string>("backupId");
              // Copies go back only into the game folder the last scan found.
              const std::optional<std::string> retail_path =
                  context.state.with_session([](const SessionState& session) { return session.last_retail_path; });
              return answer_result(presets::restore_preset_backup(
                  backup_id, retail_path ? std::optional<std::filesystem::path>(*retail_path) : std::nullopt));
            });

  table.add("list_preset_backups", CommandLane::presets, tooling(),
            [](const CommandArgs&, CommandContext&) { return answer_value(presets::load_presets_state().backups); });

  table.add("apply_mplus_trash_saved_variables", CommandMode::pool, tooling({"retailPath"}),
            [](const CommandArgs& args, CommandContext& context) {
              const auto retail_path = args.required<std::string>("retailPath");
              return answer_value(presets::apply_mplus_trash_blocking_job(
                  retail_path, context.state, context.services.processes, context.services.resource_dir));
            });
}

}  // namespace qm
