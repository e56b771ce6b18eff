/*
 * Carries one Discord sign-in from a local listener to a stored session token. sign_in_discord
 * opens the listener, builds a login address that names it, sends the browser there and blocks
 * until the callback wait ends. A code from that wait goes to exchange_auth_code, whose token is
 * stored before the viewer is returned; a step that fails ends the attempt with its text. Only a
 * timed-out wait makes the extra request that looks for the redirect address the service sent.
 */
#include "auth/sign_in.hpp"

#include "auth/form_encoding.hpp"
#include "auth/loopback_listener.hpp"
#include "auth/server_address.hpp"
#include "auth/session_client.hpp"
#include "auth/session_token.hpp"
#include "common/http/http_client.hpp"
#include "common/http/http_errors.hpp"
#include "common/http/http_transfer.hpp"
#include "common/http/url.hpp"
#include "json/codec.hpp"

namespace qm::auth {

namespace {

constexpr std::chrono::seconds REDIRECT_LOOKUP_LIMIT{5};

bool is_visible_ascii(std::string_view value) {
  for (const unsigned char c : value) {
    if ((c < 32 && c != '\t') || c > 126) return false;
  }
  return true;
}

// The redirect_uri named by the Location the login page answers a plain lookup with. One hop,
// no user agent, no redirects followed.
std::optional<std::string> login_redirect_uri() {
  Result<std::string> url = join_server_url("/auth/discord/login");
  if (!url) return std::nullopt;
  const http::TransferLimits limits{.head_deadline = std::chrono::steady_clock::now() + REDIRECT_LOOKUP_LIMIT,
                                    .body_timeout = REDIRECT_LOOKUP_LIMIT,
                                    .per_read = false,
                                    .keep_going = {},
                                    .idle_timeout = REDIRECT_LOOKUP_LIMIT,
                                    .max_body_bytes = qm::limits::kMaxDocumentBytes,
                                    .live = false,
                                    .floor = std::nullopt,
                                    .stop = &app_stop()};
  const http::TransferOutcome outcome = http::transfer(http::Request::get(*url), {}, limits, {}, {});
  // The status is not looked at: what counts is a completed answer that carries a Location header.
  if (outcome.state != http::TransferOutcome::State::completed) return std::nullopt;
  const std::optional<std::string> location = outcome.head.header("location");
  if (!location || !is_visible_ascii(*location)) return std::nullopt;
  const std::optional<Url> target = parse_url(*location);
  // A Location ending in "?client_id=7&redirect_uri=X" yields X; one without a query yields
  // nothing, and the time-out message then goes out without the server's address.
  if (!target || !target->query) return std::nullopt;
  return first_query_value(*target->query, "redirect_uri");
}

Result<std::string> login_address(const CallbackAddress& callback) {
  Result<std::string> login = join_server_url("/auth/discord/login");
  if (!login) return login;
  // The callback address is itself a URL, so it is encoded to keep its own reserved characters
  // from being read as part of the login address's query.
  return *login + "?desktopReturnUrl=" + form_encode(callback.url());
}

}  // namespace

std::string sign_in_time_out_text() {
  std::string text =
      "Discord sign-in didn't complete in time. If Discord showed \"Invalid OAuth2 redirect_uri\", the URL the "
      "server sent doesn't match what's registered in the Discord developer portal.";
  if (const std::optional<std::string> redirect_uri = login_redirect_uri()) {
    text += "\n\nServer sent: " + *redirect_uri +
            "\nFix: register that exact URL in the Discord app's OAuth2 redirects, or update "
            "QUILLMARROW_DISCORD_REDIRECT_URI on the server.";
  }
  return text;
}

Result<DesktopExchangeResponse> exchange_auth_code(std::string_view code) {
  http::Client client = QM_TRY(http::make_http_client({}));
  std::string url = QM_TRY(join_server_url("/auth/desktop/exchange"));
  // The answer carries the session token: the same transport rule as the session cookie.
  if (auto refusal = plain_http_refusal(url)) return Failure{*refusal};
  http::Response response = QM_TRY(
      client.send(http::Request::with_body("POST", url, "{\"code\":" + json::encode(code) + "}", "application/json")));
  // Checked before decoding, so an error answer is reported by its status and not as an unreadable
  // body.
  if (auto status = response.status_error()) return Failure{*status};
  Result<DesktopExchangeResponse> exchange = json::decode<DesktopExchangeResponse>(response.body);
  if (!exchange) return Failure{http::error_text(http::ErrorKind::decode, response.url)};
  return exchange;
}

Result<AuthViewer> sign_in_discord(const SignInServices& services) {
  // A flag left raised by an earlier cancel would otherwise end this wait at once.
  services.cancel_flag.store(false, std::memory_order_relaxed);

  LoopbackListener listener;
  // Must come before port() is read, since the callback address carries the listener's port.
  QM_TRY(listener.open());
  const CallbackAddress callback = new_callback_address(listener.port());
  std::string login = QM_TRY(login_address(callback));
  // Refused before the browser opens, rather than after the user has gone through Discord.
  if (auto refusal = plain_http_refusal(login)) return Failure{*refusal};
  if (auto unreachable = services.credentials.reachable()) return Failure{*unreachable};
  QM_TRY(services.browser.open(login));

  // wait.text is either the failure's text or the one-time code, so the outcome is settled before
  // the text is used.
  const CallbackWait wait = await_auth_callback(listener, callback, services.cancel_flag, services.limits);
  switch (wait.outcome) {
    case CallbackWait::Outcome::failed:
      return Failure{wait.text};
    case CallbackWait::Outcome::timed_out:
      return Failure{sign_in_time_out_text()};
    case CallbackWait::Outcome::code:
      break;
  }

  DesktopExchangeResponse exchange = QM_TRY(exchange_auth_code(wait.text));
  // A token that cannot be stored fails the sign-in even though the exchange worked, so no viewer
  // is returned for a session that later requests could not use.
  QM_TRY(store_session(services.credentials, exchange.session_token));
  return normalize_viewer(std::move(exchange.viewer));
}

}  // namespace qm::auth
