/*
 * Carries one coach call from stored session to answer text. The token is read, a client is built
 * from it, the method is checked, the request is sent and the status judged, and the first step
 * that fails ends the call.
 */
#include "coach/coach_request.hpp"

#include "auth/server_address.hpp"
#include "auth/session_client.hpp"
#include "auth/session_token.hpp"
#include "common/text/text.hpp"
#include "common/text/utf8.hpp"
#include "json/codec.hpp"

namespace qm::coach {

std::string status_and_body(int status, std::string_view body) {
  // The copy into std::string matters: trim yields a view of the temporary that utf8_lossy made. A
  // 404 with the body " gone\n" becomes "404 Not Found: gone".
  return auth::status_with_reason(status) + ": " + std::string(trim(utf8_lossy(body)));
}

Result<std::string> coach_request(auth::CredentialStore& credentials, std::string_view method, std::string_view path,
                                  const std::optional<json::Value>& body) {
  const std::optional<std::string> token = auth::read_session(credentials);
  if (!token) return Failure{std::string(kNotSignedIn)};
  auth::SessionClient client = QM_TRY(auth::session_client_headers(*token));

  const std::string url = auth::server_base_url() + std::string(path);
  // The comparison is exact, so "get" is refused, and nothing has been sent by then.
  if (method != "GET" && method != "POST" && method != "PUT" && method != "DELETE")
    return Failure{"unsupported coach method: " + std::string(method)};
  http::Request request;
  if (body) {
    request = http::Request::with_body(std::string(method), url, json::encode(*body), "application/json");
  } else {
    // Any request without a body starts as a GET and then has its method replaced, which is how
    // the DELETE of a session is made.
    request = http::Request::get(url);
    request.method = std::string(method);
  }

  http::Response response = QM_TRY(client.send(std::move(request)));
  if (!response.is_success())
    return Failure{"coach server returned " + status_and_body(response.status, response.body)};
  return utf8_lossy(response.body);
}

}  // namespace qm::coach
