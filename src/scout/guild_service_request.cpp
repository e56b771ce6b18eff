/*
 * Sends calls to the guild service, either strictly with a stored session or with one only if it
 * exists. Both ways build the request alike and pass the answer through one check, so a caller
 * receives a response only when its status is a success and a failure text otherwise.
 */
#include "scout/guild_service_request.hpp"

#include "auth/session_client.hpp"
#include "auth/session_token.hpp"
#include "common/http/http_errors.hpp"
#include "common/text/text.hpp"
#include "common/text/utf8.hpp"

namespace qm::scout {

namespace {

// Base address and path are joined as they stand, with no slash added. Without a body the request
// starts as a GET and then takes the call's method, so a bodyless DELETE works too.
http::Request build_request(const std::string& base_url, const GuildServiceCall& call) {
  std::string url = base_url + call.path;
  if (call.json_body) return http::Request::with_body(call.method, std::move(url), *call.json_body, "application/json");
  http::Request request = http::Request::get(std::move(url));
  request.method = call.method;
  return request;
}

// A failure to get any response passes through unchanged; only a received non-success status is
// turned into the service's error text.
Result<http::Response> answered(Result<http::Response> response, std::string_view action) {
  if (!response) return response;
  if (!response->is_success()) return Failure{guild_service_status_error(response->status, action, response->body)};
  return response;
}

Result<http::Response> send_with_session(const std::string& token, http::Request request, std::string_view action) {
  return auth::session_client_headers(token).and_then(
      [&](const auth::SessionClient& client) { return answered(client.send(std::move(request)), action); });
}

}  // namespace

// The base address is a function so that it is asked for only after a session was found; a refused
// call never evaluates it.
Result<http::Response> call_guild_service_signed_in(auth::CredentialStore& store, std::string_view sign_in_refusal,
                                                    const std::function<std::string()>& base_url,
                                                    const GuildServiceCall& call) {
  const std::optional<std::string> token = auth::read_session(store);
  if (!token) return Failure{std::string(sign_in_refusal)};
  return send_with_session(*token, build_request(base_url(), call), call.action);
}

Result<http::Response> call_guild_service(auth::CredentialStore& store, const std::string& base_url,
                                          const GuildServiceCall& call) {
  http::Request request = build_request(base_url, call);
  // With a session the outcome is final: a refused token is not followed by an anonymous try.
  if (const std::optional<std::string> token = auth::read_session(store)) {
    return send_with_session(*token, std::move(request), call.action);
  }
  return http::make_http_client({}).and_then(
      [&](const http::Client& anonymous) { return answered(anonymous.send(request), call.action); });
}

// The whole trimmed body goes into the text, without a length limit.
std::string guild_service_status_error(int status, std::string_view action, std::string_view body) {
  // The body is read as text: a byte that is not UTF-8 becomes U+FFFD.
  return "Server returned " + auth::status_with_reason(status) + " when " + std::string(action) + ": " +
         std::string(trim(utf8_lossy(body)));
}

// Puts the caller's reason after the HTTP layer's decode error for the response's URL.
std::string guild_service_decode_error(const http::Response& response, std::string_view reason) {
  return http::error_text(http::ErrorKind::decode, response.url) + ": " + std::string(reason);
}

}  // namespace qm::scout
