#pragma once
// Helpers the commands and the readiness scan share to read and change the session record.
#include "auth/credential_store.hpp"
#include "base/result.hpp"
#include "model/app_state.hpp"
#include "model/auth_viewer.hpp"

#include <string>

namespace qm {

// Replaces the session's viewer.
void set_session_viewer(AppState& state, AuthViewer viewer);

// The viewer from the web service, stored in the session; when the service cannot be asked,
// the viewer the session already holds. Never fails; no lock is held during the request.
AuthViewer resolve_viewer(AppState& state, auth::CredentialStore& credentials, bool refresh_if_stale);

// A copy of the session's server data; fails while none has been synced.
Result<ToolkitSnapshot> require_session_toolkit(AppState& state);

}  // namespace qm
