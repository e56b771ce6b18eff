#pragma once
// Accepting a preset: the viewer may use it, the game folder is known and the game is closed,
// the preset is valid; then every account's TimelineReminders.lua is backed up, the change
// recorded as under way, the reminders written, the acceptance recorded and the generated
// presets file refreshed. Whole or nothing across the accounts, a killed process included.
#include "base/result.hpp"
#include "common/process_list.hpp"
#include "model/app_state.hpp"
#include "presets/preset_overview.hpp"
#include "presets/visible_presets.hpp"

#include <optional>
#include <string>

namespace qm::presets {

struct AcceptPresetRequest {
  std::string preset_id;
  // Used as given when present; else the folder of the last scan.
  std::optional<std::string> retail_path;
  bool audio_cues_enabled = true;
};

// The backup id's stamp: the RFC 3339 time with ":" and "." as "-" and "+00-00" as "Z".
std::string backup_stamp(std::string_view rfc3339_time);

// The refreshed overview, or the first failure's text. After a failed write every account file
// is put back as it was; the backup stays recorded and the accepted and declined entries as
// they were.
Result<PresetsOverview> accept_preset(const VisiblePresets& visible, const AcceptPresetRequest& request,
                                      AppState& state, ProcessList& processes, bool apply_enabled);

}  // namespace qm::presets
