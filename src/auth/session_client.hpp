#pragma once
// The HTTP client that presents the signed-in session to the web service: the standard user
// agent and time-out, and the cookie "qmw_session={token}".
//
// The cookie is a secret. It is sent only over https, or over plain http to this machine
// (local work and tests); it is never sent to another host after a redirect.
#include "base/maybe_failure.hpp"
#include "base/result.hpp"
#include "common/http/http_client.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qm::auth {

class SessionClient {
 public:
  SessionClient(http::Client client, std::string cookie) : client_(std::move(client)), cookie_(std::move(cookie)) {}

  // Sends the request with the session cookie; fails without sending when the address is plain
  // http to a host other than this machine.
  Result<http::Response> send(http::Request request) const;
  // POST without a body.
  Result<http::Response> post(std::string url) const;
  Result<http::Response> get(std::string url) const;
  // The answer piece by piece (see http::Client::stream), under the same refusal.
  Result<http::ResponseHead> stream(http::Request request, const http::StreamOptions& options,
                                    const http::OnHead& on_head, const http::OnChunk& on_chunk) const;

 private:
  http::Client client_;
  std::string cookie_;
};

// The refusal to send the session to this address: plain http to a host other than this machine.
MaybeFailure plain_http_refusal(std::string_view url);

// A token holding a control character (other than tab) gives "failed to parse header value".
// `timeout` bounds the wait for an answer's head (and the whole body, but for streams).
Result<SessionClient> session_client_headers(std::string_view token,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(45));

// "auth failed: status 401 Unauthorized": the status number and its reason phrase, or
// "<unknown status code>" for a code without one.
std::string status_with_reason(int status);

}  // namespace qm::auth
