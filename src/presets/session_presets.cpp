/*
 * Runs the preset commands on what the session holds. Listing, accepting and declining all begin
 * with session_visible_presets, which copies the toolkit out of the session, resolves the viewer
 * and filters the presets by tier. A failure there is returned as it is, and the command's own
 * step does not run. Restoring a backup takes another path: it needs the last scan's folder but
 * neither toolkit nor viewer.
 */
#include "presets/session_presets.hpp"

#include "auth/session_viewer.hpp"
#include "common/local_config.hpp"
#include "common/record_lists.hpp"
#include "model/auth_viewer.hpp"
#include "presets/backup_restore.hpp"
#include "presets/decline_preset.hpp"

#include <filesystem>
#include <optional>
#include <utility>

namespace qm::presets {

Result<ToolkitSnapshot> require_session_toolkit(AppState& state) {
  // The lambda returns a copy, so the later steps work on their own snapshot and not on the
  // session's.
  std::optional<ToolkitSnapshot> toolkit =
      state.with_session([](const SessionState& session) { return session.toolkit; });
  if (!toolkit) return Failure{"Sync the toolkit before working with presets."};
  return std::move(*toolkit);
}

Result<VisiblePresets> session_visible_presets(AppState& state, auth::CredentialStore& credentials) {
  ToolkitSnapshot toolkit = QM_TRY(require_session_toolkit(state));
  const AuthViewer viewer = auth::resolve_viewer(state, credentials, false);
  // The tier is normalized before filtering. Only the version is moved out, after the presets have
  // been filtered.
  return VisiblePresets{presets_for_viewer_tier(toolkit.presets, normalize_viewer_tier(viewer.tier)),
                        std::move(toolkit.version)};
}

Result<PresetsOverview> list_session_presets(AppState& state, auth::CredentialStore& credentials) {
  return session_visible_presets(state, credentials).transform([](const VisiblePresets& visible) {
    return load_presets_overview(visible.presets);
  });
}

Result<PresetsOverview> accept_session_preset(const AcceptPresetRequest& request, AppState& state,
                                              auth::CredentialStore& credentials, ProcessList& processes) {
  return session_visible_presets(state, credentials).and_then([&](const VisiblePresets& visible) {
    return accept_preset(visible, request, state, processes, local_config_apply_enabled());
  });
}

Result<PresetsOverview> decline_session_preset(const std::string& preset_id, AppState& state,
                                               auth::CredentialStore& credentials) {
  return session_visible_presets(state, credentials).and_then([&](const VisiblePresets& visible) {
    return decline_preset(visible, preset_id, state, local_config_apply_enabled());
  });
}

Result<std::uint64_t> restore_backup_into_last_scan(const std::string& backup_id, AppState& state) {
  // With no folder recorded, nullopt is passed on instead of an empty path, and
  // restore_preset_backup decides what follows.
  const std::optional<std::string> retail_path =
      state.with_session([](const SessionState& session) { return session.last_retail_path; });
  return restore_preset_backup(backup_id,
                               retail_path ? std::optional<std::filesystem::path>(*retail_path) : std::nullopt);
}

}  // namespace qm::presets
