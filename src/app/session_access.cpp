/*
 * Goes through with_session for each access to the session record and hands out copies, so callers
 * never work on the shared record itself. Resolving a viewer stores a fetched one for later calls
 * to fall back on.
 */
#include "app/session_access.hpp"

#include "auth/viewer_session.hpp"
#include "common/signed_out_viewer.hpp"

namespace qm {

void set_session_viewer(AppState& state, AuthViewer viewer) {
  state.with_session([&](SessionState& session) { session.viewer = std::move(viewer); });
}

AuthViewer resolve_viewer(AppState& state, auth::CredentialStore& credentials, bool refresh_if_stale) {
  Result<AuthViewer> fetched = auth::fetch_viewer(credentials, refresh_if_stale);
  if (!fetched) {
    // A failed fetch leaves the session untouched; the signed-out viewer is the answer only when
    // none was ever stored.
    std::optional<AuthViewer> last = state.with_session([](const SessionState& session) { return session.viewer; });
    return last ? std::move(*last) : signed_out_viewer();
  }
  // Stores a copy first, because the next line moves the value out.
  set_session_viewer(state, *fetched);
  return std::move(*fetched);
}

Result<ToolkitSnapshot> require_session_toolkit(AppState& state) {
  std::optional<ToolkitSnapshot> toolkit =
      state.with_session([](const SessionState& session) { return session.toolkit; });
  if (!toolkit) return Failure{"Sync the toolkit before working with presets."};
  return std::move(*toolkit);
}

}  // namespace qm
