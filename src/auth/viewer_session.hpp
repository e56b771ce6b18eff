#pragma once
// The signed-in session at the web service: who the viewer is, their guild roles, signing out.
// With no stored token every operation answers the signed-out viewer without a request.
#include "auth/credential_store.hpp"
#include "base/result.hpp"
#include "model/auth_viewer.hpp"

namespace qm::auth {

// GET /auth/me. A 401 or 403 forgets the token and answers the signed-out viewer. With
// `refresh_if_stale`, roles resolved more than 12 hours ago are refreshed first.
Result<AuthViewer> fetch_viewer(CredentialStore& store, bool refresh_if_stale);

// POST /auth/refresh. A 401 forgets the token and answers the signed-out viewer; any other
// failing status (403 included) keeps the token and fails with "role refresh failed: status {}".
Result<AuthViewer> refresh_roles(CredentialStore& store);

// POST /auth/logout when a token is stored (its outcome ignored), then forgets the token.
AuthViewer logout(CredentialStore& store);

}  // namespace qm::auth
