/*
 * Runs the sign-in, refresh and sign-out operations and puts the viewer each one gives into the
 * shared session record. The web service is asked first, and with_session is entered only
 * afterwards, to replace or read the viewer. A failed sign-in or role refresh goes back to the
 * caller with the record untouched.
 */
#include "auth/session_viewer.hpp"

#include "auth/viewer_session.hpp"
#include "common/signed_out_viewer.hpp"

namespace qm::auth {

void set_session_viewer(AppState& state, AuthViewer viewer) {
  state.with_session([&](SessionState& session) { session.viewer = std::move(viewer); });
}

AuthViewer resolve_viewer(AppState& state, CredentialStore& credentials, bool refresh_if_stale) {
  Result<AuthViewer> fetched = fetch_viewer(credentials, refresh_if_stale);
  if (!fetched) {
    std::optional<AuthViewer> last = state.with_session([](const SessionState& session) { return session.viewer; });
    // A session that holds no viewer yet falls back to the signed-out one, so the caller gets a
    // viewer in every case.
    return last ? std::move(*last) : signed_out_viewer();
  }
  set_session_viewer(state, *fetched);
  return std::move(*fetched);
}

Result<AuthViewer> sign_in_to_session(AppState& state, const SignInServices& services) {
  Result<AuthViewer> viewer = sign_in_discord(services);
  if (viewer) set_session_viewer(state, *viewer);
  return viewer;
}

Result<AuthViewer> refresh_session_roles(AppState& state, CredentialStore& credentials) {
  Result<AuthViewer> viewer = refresh_roles(credentials);
  if (viewer) set_session_viewer(state, *viewer);
  return viewer;
}

AuthViewer log_out_of_session(AppState& state, CredentialStore& credentials) {
  AuthViewer viewer = logout(credentials);
  set_session_viewer(state, viewer);
  return viewer;
}

}  // namespace qm::auth
