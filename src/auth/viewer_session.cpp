/*
 * Asks the web service about the stored session and drops the token once the service rejects it.
 * Each operation reads the token first; session_request then builds a client that carries it and
 * sends to the given path. fetch_viewer may go on to refresh_roles, which reads the token from the
 * store again. In both, a request that gets no answer leaves the token stored, so a broken
 * connection does not sign the user out.
 */
#include "auth/viewer_session.hpp"

#include "auth/role_freshness.hpp"
#include "auth/server_address.hpp"
#include "auth/session_client.hpp"
#include "auth/session_token.hpp"
#include "common/http/http_errors.hpp"
#include "common/signed_out_viewer.hpp"
#include "json/codec.hpp"

namespace qm::auth {

namespace {

// The normalised viewer of a 2xx answer; an unreadable body is the client's decoding failure.
Result<AuthViewer> read_viewer(const http::Response& response) {
  Result<AuthViewer> viewer = json::decode<AuthViewer>(response.body);
  if (!viewer) return Failure{http::error_text(http::ErrorKind::decode, response.url)};
  return normalize_viewer(std::move(*viewer));
}

// The status reaches this check only as text: "auth failed: status 401 Unauthorized" matches. The
// messages built in current_viewer and refresh_roles must therefore keep "status " right before
// the number.
bool is_rejected_session(const std::string& failure) {
  return failure.find("status 401") != std::string::npos || failure.find("status 403") != std::string::npos;
}

Result<http::Response> session_request(const std::string& token, std::string_view method, std::string_view path) {
  SessionClient client = QM_TRY(session_client_headers(token));
  std::string url = QM_TRY(join_server_url(path));
  return method == "GET" ? client.get(std::move(url)) : client.post(std::move(url));
}

Result<AuthViewer> current_viewer(const std::string& token) {
  http::Response response = QM_TRY(session_request(token, "GET", "/auth/me"));
  if (!response.is_success()) return Failure{"auth failed: status " + status_with_reason(response.status)};
  return read_viewer(response);
}

}  // namespace

Result<AuthViewer> fetch_viewer(CredentialStore& store, bool refresh_if_stale) {
  const std::optional<std::string> token = read_session(store);
  if (!token) return signed_out_viewer();

  Result<AuthViewer> viewer = current_viewer(*token);
  if (!viewer) {
    if (!is_rejected_session(viewer.error())) return viewer;
    delete_session(store);
    return signed_out_viewer();
  }
  if (!refresh_if_stale ||
      !roles_are_stale(viewer->state, viewer->last_resolved_at, std::chrono::system_clock::now())) {
    return viewer;
  }
  // A 401 is already handled inside refresh_roles; a 403 comes back as a failure holding "status
  // 403", and the token is deleted below.
  Result<AuthViewer> refreshed = refresh_roles(store);
  if (refreshed) return refreshed;
  // After any other refresh failure the answer from /auth/me still stands, so that viewer is
  // returned with its older roles.
  if (!is_rejected_session(refreshed.error())) return viewer;
  delete_session(store);
  return signed_out_viewer();
}

Result<AuthViewer> refresh_roles(CredentialStore& store) {
  const std::optional<std::string> token = read_session(store);
  if (!token) return signed_out_viewer();

  http::Response response = QM_TRY(session_request(*token, "POST", "/auth/refresh"));
  if (response.is_success()) return read_viewer(response);
  if (response.status == 401) {
    delete_session(store);
    return signed_out_viewer();
  }
  return Failure{"role refresh failed: status " + status_with_reason(response.status)};
}

AuthViewer logout(CredentialStore& store) {
  // The request needs the token, so it comes before the deletion; its result is dropped so that
  // signing out also works offline.
  if (const std::optional<std::string> token = read_session(store)) {
    (void)session_request(*token, "POST", "/auth/logout");
  }
  delete_session(store);
  return signed_out_viewer();
}

}  // namespace qm::auth
