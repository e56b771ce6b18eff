#pragma once
// Putting server data into the session, and the `sync_toolkit` command's whole work.
#include "auth/credential_store.hpp"
#include "model/app_state.hpp"
#include "model/auth_viewer.hpp"
#include "model/toolkit_sync_result.hpp"

#include <functional>
#include <string_view>

namespace qm::readiness {

// Refreshes the viewer from the web service, falling back to the stored one.
using ViewerResolver = std::function<AuthViewer()>;

// The viewer of the commands that scan and sync: from the web service with stale roles refreshed,
// else the one the session holds (`auth::resolve_viewer`).
ViewerResolver refreshed_viewer(AppState& state, auth::CredentialStore& credentials);

// With the session locked by the caller: nothing when the result holds no toolkit; otherwise the
// snapshot, its catalogue for `viewer_tier` and the sync time replace the session's, and the
// statuses are emptied when asked.
void store_toolkit_in_session(SessionState& session, const ToolkitSyncResult& result, bool clear_statuses,
                              std::string_view viewer_tier);

// Resolves the viewer, fetches the toolkit and stores what came back (emptying the statuses).
ToolkitSyncResult sync_toolkit(AppState& state, const ViewerResolver& resolve_viewer);

}  // namespace qm::readiness
