#pragma once
// Skipping a preset's current version: recorded in the acceptance state, which ends an earlier
// acceptance (its backups stay); the SavedVariables already written are left as they are.
#include "base/result.hpp"
#include "model/app_state.hpp"
#include "presets/preset_overview.hpp"
#include "presets/visible_presets.hpp"

#include <string>

namespace qm::presets {

// The refreshed overview; "preset {id} not found in current snapshot" for an id no visible preset
// has, or the save's error text. When the last scan knew a game folder, the generated presets
// file there is rewritten (a failure of that is ignored).
Result<PresetsOverview> decline_preset(const VisiblePresets& visible, const std::string& preset_id, AppState& state,
                                       bool apply_enabled);

}  // namespace qm::presets
