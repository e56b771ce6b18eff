/*
 * Sorts presets into accepted and pending rows by comparing their versions with the recorded
 * decisions. load_presets_overview reads the state, lets list_preset_items build the rows and then
 * adds the backups.
 */
#include "presets/preset_overview.hpp"

namespace qm::presets {
namespace {

// The values follow the declaration order of PresetItem. Many neighbours are plain strings, so a
// swapped pair would still compile and show up in the wrong field.
PresetItem pending_item(const PresetDefinition& preset, std::string state,
                        std::optional<std::string> previous_version) {
  return {preset.id,
          preset.target,
          preset.kind,
          preset.version,
          preset.enforcement,
          preset.description,
          preset.tier,
          std::move(state),
          std::move(previous_version),
          build_preset_impact(preset)};
}

}  // namespace

PresetsOverview list_preset_items(const std::vector<PresetDefinition>& presets, const AcceptanceState& state) {
  PresetsOverview overview;
  for (const PresetDefinition& preset : presets) {
    if (const auto accepted = state.accepted.find(preset.id); accepted != state.accepted.end()) {
      const AcceptedPreset& entry = accepted->second;
      // Versions are compared for equality only, so any other version, even a lower one, is shown
      // as an update.
      if (entry.version == preset.version) {
        overview.accepted.push_back({preset.id, preset.target, preset.version, preset.enforcement, preset.tier,
                                     entry.accepted_at, entry.backup_id});
      } else {
        overview.pending.push_back(pending_item(preset, "update", entry.version));
      }
      continue;
    }
    const auto declined = state.declined.find(preset.id);
    // A decline counts for the version it was made on; once the preset's version changes, the item
    // is "new" again.
    const bool declined_now = declined != state.declined.end() && declined->second.version == preset.version;
    overview.pending.push_back(pending_item(preset, declined_now ? "declined" : "new", std::nullopt));
  }
  return overview;
}

PresetsOverview load_presets_overview(const std::vector<PresetDefinition>& presets) {
  AcceptanceState state = load_presets_state();
  PresetsOverview overview = list_preset_items(presets, state);
  overview.backups = std::move(state.backups);
  return overview;
}

}  // namespace qm::presets
