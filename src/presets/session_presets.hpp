#pragma once
// The preset commands' work on the session: the presets of its server data that the viewer may
// see (the viewer asked afresh, stale roles kept), and on them the overview, an acceptance or a
// decline; and a backup restored into the game folder the last scan found.
#include "auth/credential_store.hpp"
#include "base/result.hpp"
#include "common/process_list.hpp"
#include "model/app_state.hpp"
#include "model/toolkit_snapshot.hpp"
#include "presets/accept_preset.hpp"
#include "presets/preset_overview.hpp"
#include "presets/visible_presets.hpp"

#include <cstdint>
#include <string>

namespace qm::presets {

// A copy of the session's server data; "Sync the toolkit before working with presets." while none
// has been synced.
Result<ToolkitSnapshot> require_session_toolkit(AppState& state);

// The presets of the session's server data that the viewer's tier reaches. The viewer is asked
// only once the server data is there.
Result<VisiblePresets> session_visible_presets(AppState& state, auth::CredentialStore& credentials);

Result<PresetsOverview> list_session_presets(AppState& state, auth::CredentialStore& credentials);

// `accept_preset` and `decline_preset` on the visible presets, applying the guild's configuration
// as this setup allows (`local_config_apply_enabled`).
Result<PresetsOverview> accept_session_preset(const AcceptPresetRequest& request, AppState& state,
                                              auth::CredentialStore& credentials, ProcessList& processes);
Result<PresetsOverview> decline_session_preset(const std::string& preset_id, AppState& state,
                                               auth::CredentialStore& credentials);

// `restore_preset_backup` into the game folder the last scan used: copies go back only there.
Result<std::uint64_t> restore_backup_into_last_scan(const std::string& backup_id, AppState& state);

}  // namespace qm::presets
