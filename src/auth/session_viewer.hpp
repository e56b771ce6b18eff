#pragma once
// The session's viewer: asked of the web service and kept in the session record, which the scan,
// the presets and the page's frame read. Each operation replaces the session's viewer only when
// it has a viewer to give.
#include "auth/credential_store.hpp"
#include "auth/sign_in.hpp"
#include "base/result.hpp"
#include "model/app_state.hpp"
#include "model/auth_viewer.hpp"

namespace qm::auth {

// Replaces the session's viewer.
void set_session_viewer(AppState& state, AuthViewer viewer);

// The viewer from the web service, stored in the session; when the service cannot be asked,
// the viewer the session already holds. Never fails; no lock is held during the request.
AuthViewer resolve_viewer(AppState& state, CredentialStore& credentials, bool refresh_if_stale);

// The Discord sign-in (`sign_in_discord`); its viewer replaces the session's.
Result<AuthViewer> sign_in_to_session(AppState& state, const SignInServices& services);

// The roles refreshed (`refresh_roles`); the viewer answered replaces the session's.
Result<AuthViewer> refresh_session_roles(AppState& state, CredentialStore& credentials);

// Signs out (`logout`); the signed-out viewer replaces the session's.
AuthViewer log_out_of_session(AppState& state, CredentialStore& credentials);

}  // namespace qm::auth
