/*
 * Brings fetched server data into the session. A sync resolves the viewer first, because the
 * catalogue is built for that viewer's tier, then fetches, and enters the session only to store
 * the result.
 */
#include "readiness/toolkit_session.hpp"

#include "auth/session_viewer.hpp"
#include "readiness/manifest_from_snapshot.hpp"
#include "readiness/toolkit_fetch.hpp"

namespace qm::readiness {

// The returned function holds references, so the state and the credential store must outlive it.
ViewerResolver refreshed_viewer(AppState& state, auth::CredentialStore& credentials) {
  return [&state, &credentials] { return auth::resolve_viewer(state, credentials, true); };
}

void store_toolkit_in_session(SessionState& session, const ToolkitSyncResult& result, bool clear_statuses,
                              std::string_view viewer_tier) {
  // A failed sync leaves the earlier toolkit, catalogue and statuses in place, even when clearing
  // was asked for.
  if (!result.toolkit) return;
  session.toolkit = *result.toolkit;
  session.manifest = manifest_from_snapshot(*result.toolkit, viewer_tier);
  session.toolkit_synced_at = result.synced_at;
  if (clear_statuses) session.statuses.clear();
}

ToolkitSyncResult sync_toolkit(AppState& state, const ViewerResolver& resolve_viewer) {
  const std::string viewer_tier = normalize_viewer_tier(resolve_viewer().tier);
  ToolkitSyncResult result = fetch_toolkit_snapshot();
  state.with_session([&](SessionState& session) { store_toolkit_in_session(session, result, true, viewer_tier); });
  return result;
}

}  // namespace qm::readiness
