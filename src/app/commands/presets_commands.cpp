// Saved-variables presets and the M+ trash setup.
#include "app/commands/command_registry.hpp"
#include "app/commands/shared_arguments.hpp"
#include "presets/acceptance_state.hpp"
#include "presets/mplus_trash_job.hpp"
#include "presets/session_presets.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// Only the preset id must be present. The other two members are optional, so their absence
// survives decoding and is settled when the command runs.
struct AcceptPresetArgs {
  std::string preset_id;
  // An absent path reaches accept_session_preset as nullopt, which keeps it distinct from an empty
  // string.
  std::optional<std::string> retail_path;
  // Optional rather than a plain bool so that a missing value can default to on: absent becomes
  // true in accept_preset, while an explicit false stays false.
  std::optional<bool> audio_cues_enabled;
};

struct DeclinePresetArgs {
  std::string preset_id;
};

struct RestorePresetBackupArgs {
  std::string backup_id;
};

template <>
struct json::Layout<AcceptPresetArgs> {
  static constexpr std::string_view name = "AcceptPresetArgs";
  // The keys are the page's camelCase names and the pointers name the C++ members, so renaming a
  // member leaves the JSON unchanged, but changing a key breaks callers that send the old one.
  static constexpr auto fields = std::tuple{json::field("presetId", &AcceptPresetArgs::preset_id),
                                            json::field("retailPath", &AcceptPresetArgs::retail_path),
                                            json::field("audioCuesEnabled", &AcceptPresetArgs::audio_cues_enabled)};
};

template <>
struct json::Layout<DeclinePresetArgs> {
  static constexpr std::string_view name = "DeclinePresetArgs";
  static constexpr auto fields = std::tuple{json::field("presetId", &DeclinePresetArgs::preset_id)};
};

template <>
struct json::Layout<RestorePresetBackupArgs> {
  static constexpr std::string_view name = "RestorePresetBackupArgs";
  static constexpr auto fields = std::tuple{json::field("backupId", &RestorePresetBackupArgs::backup_id)};
};

// The commands that list, accept, decline and restore name the same presets lane. The trash setup
// goes to the pool instead and is the one registration here with a fault handler as its last
// argument.
void register_presets_commands(CommandTable& table) {
  table.add<NoArguments, presets::PresetsOverview>(
      "list_presets", CommandLane::presets, [](const NoArguments&, CommandContext& context) {
        return presets::list_session_presets(context.state, context.services.credentials);
      });

  table.add<AcceptPresetArgs, presets::PresetsOverview>(
      "accept_preset", CommandLane::presets, [](const AcceptPresetArgs& args, CommandContext& context) {
        // The braces fill the request by position: id, path, then the audio flag, so reordering
        // that record's members would need the same change here.
        return presets::accept_session_preset(
            {args.preset_id, args.retail_path, args.audio_cues_enabled.value_or(true)}, context.state,
            context.services.credentials, context.services.processes);
      });

  table.add<DeclinePresetArgs, presets::PresetsOverview>(
      "decline_preset", CommandLane::presets, [](const DeclinePresetArgs& args, CommandContext& context) {
        return presets::decline_session_preset(args.preset_id, context.state, context.services.credentials);
      });

  // Unlike accept and decline, this answers a number and not a new PresetsOverview, so a caller
  // that shows the presets has to ask list_presets for them.
  table.add<RestorePresetBackupArgs, std::uint64_t>(
      "restore_preset_backup", CommandLane::presets, [](const RestorePresetBackupArgs& args, CommandContext& context) {
        return presets::restore_backup_into_last_scan(args.backup_id, context.state);
      });

  // Takes the backups from the loaded presets state and leaves the command context unused, so the
  // session plays no part in the answer.
  table.add<NoArguments, std::vector<presets::PresetBackup>>(
      tooling("list_preset_backups"), CommandLane::presets,
      [](const NoArguments&, CommandContext&) { return presets::load_presets_state().backups; });

  // A setup that faults still answers its record, with the fault as the message.
  table.add<RetailPathArgs, presets::MplusTrashResult>(
      tooling("apply_mplus_trash_saved_variables"), CommandMode::pool,
      [](const RetailPathArgs& args, CommandContext& context) {
        return presets::apply_mplus_trash_blocking_job(args.retail_path, context.state, context.services.processes,
                                                       context.services.resource_dir);
      },
      presets::mplus_trash_failure);
}

}  // namespace qm
