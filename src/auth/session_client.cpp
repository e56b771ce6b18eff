/*
 * Sends web service requests that carry the session cookie. session_client_headers checks the
 * token and builds the client; get and post go through send, while stream takes its own way with
 * the same steps. In both, the address check comes before the cookie is added.
 */
#include "auth/session_client.hpp"

#include "common/http/http_errors.hpp"
#include "common/http/url.hpp"

namespace qm::auth {

namespace {

// Tab is the one control character let through; a line break in the token could otherwise start a
// header of its own. The unsigned type keeps bytes from 128 up from counting as below 32.
bool is_valid_header_value(std::string_view value) {
  for (const unsigned char c : value) {
    if ((c < 32 && c != '\t') || c == 127) return false;
  }
  return true;
}

}  // namespace

// No refusal does not mean the address is valid: one that does not parse also passes here, as do
// loopback hosts over plain http.
MaybeFailure plain_http_refusal(std::string_view address) {
  const std::optional<Url> url = parse_url(address);
  if (!url || url->scheme != "http" || is_loopback_host(url->host)) return std::nullopt;
  return Failure{"The session is only sent over https: the web service address " + url->origin() +
                 " uses plain http. Use an https address for QUILLMARROW_SERVER_URL."};
}

Result<http::Response> SessionClient::send(http::Request request) const {
  if (auto refusal = plain_http_refusal(request.url)) return Failure{*refusal};
  // A request header, not a default one: the client drops it when a redirect leaves the host.
  request.headers.push_back({"cookie", cookie_});
  return client_.send(request);
}

Result<http::Response> SessionClient::post(std::string url) const {
  http::Request request;
  request.method = "POST";
  request.url = std::move(url);
  return send(std::move(request));
}

Result<http::Response> SessionClient::get(std::string url) const { return send(http::Request::get(std::move(url))); }

Result<http::ResponseHead> SessionClient::stream(http::Request request, const http::StreamOptions& options,
                                                 const http::OnHead& on_head, const http::OnChunk& on_chunk) const {
  // Repeated from send because streaming calls the client directly; a new way of sending needs
  // both steps too.
  if (auto refusal = plain_http_refusal(request.url)) return Failure{*refusal};
  request.headers.push_back({"cookie", cookie_});
  return client_.stream(request, options, on_head, on_chunk);
}

Result<SessionClient> session_client_headers(std::string_view token, std::chrono::milliseconds timeout) {
  std::string cookie = "qmw_session=" + std::string(token);
  if (!is_valid_header_value(cookie)) return Failure{"failed to parse header value"};
  // The first client only provides the default settings. They are copied, given this timeout and
  // used to build the client that is kept.
  http::Client client = QM_TRY(http::make_http_client({}));
  http::ClientSettings settings = client.settings();
  settings.timeout = timeout;
  return SessionClient(http::Client(std::move(settings)), std::move(cookie));
}

// 404 gives "404 Not Found"; a status without a known phrase gets the placeholder after its
// number.
std::string status_with_reason(int status) {
  const std::string_view reason = http::reason_phrase(status);
  return std::to_string(status) + " " + (reason.empty() ? std::string("<unknown status code>") : std::string(reason));
}

}  // namespace qm::auth
