/*
 * Moves a visible preset from accepted to declined, then refreshes the in-game list and the
 * overview. The save must come first, because the list is filtered by the saved state.
 */
#include "presets/decline_preset.hpp"

#include "common/time/rfc3339.hpp"
#include "presets/acceptance_state.hpp"
#include "presets/generated_presets.hpp"

#include <filesystem>

namespace qm::presets {

Result<PresetsOverview> decline_preset(const VisiblePresets& visible, const std::string& preset_id, AppState& state,
                                       bool apply_enabled) {
  const PresetDefinition* preset = find_visible_preset(visible, preset_id);
  if (!preset) return Failure{"preset " + preset_id + " not found in current snapshot"};

  AcceptanceState decisions = load_presets_state();
  decisions.accepted.erase(preset_id);
  // Replaces an entry for an older version, so each id keeps one declined record.
  decisions.declined.insert_or_assign(preset_id, DeclinedPreset{preset->id, preset->version, now_rfc3339()});
  // A failed save returns here, before the generated file is touched.
  const StateFileWrite saved = QM_TRY(save_presets_state(decisions));

  // The lambda returns a copy, so the file is written outside the session callback.
  const std::optional<std::string> retail_path =
      state.with_session([](const SessionState& session) { return session.last_retail_path; });
  // The declined preset drops out of the in-game list; the next scan retries a failed write.
  if (retail_path) (void)write_generated_presets(*retail_path, visible.presets, visible.toolkit_version, apply_enabled);
  PresetsOverview overview = load_presets_overview(visible.presets);
  overview.notice = saved.notice;
  return overview;
}

}  // namespace qm::presets
