/*
 * Answers the sign-in endpoints from settings that can be changed while the server runs. The login
 * handler sends the browser back with a code, the exchange handler turns a code into a token in
 * accepted_tokens_, and the cookie endpoints look the token up there until logout erases it. Each
 * handler records its request first and then takes mutex_; where an override is set for its
 * endpoint, that goes before the normal answer. The setters change the same fields under the same
 * lock. The handlers hold this, so the object must live as long as they can be called.
 */
#include "fake-service/auth_routes.hpp"

#include "common/time/rfc3339.hpp"
#include "fake-service/sample_pages.hpp"
#include "model/auth_viewer.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace fake_service {

namespace {

// "Sample Raider" of the sample guild for "raider"; a pug holds no guild role.
std::string sample_viewer(std::string_view tier) {
  std::string title(tier);
  // The tier must start with a lowercase ASCII letter, so it cannot be empty: 'r' - 'a' + 'A' is
  // 'R', and "raider" gives "Raider".
  title[0] = static_cast<char>(title[0] - 'a' + 'A');
  // The time is taken at the call: the text stored by the constructor keeps the construction time,
  // while a tier session gets a new time with each answer.
  return nlohmann::json{{"state", "signed-in"},
                        {"tier", tier},
                        {"discordId", "100200300"},
                        {"username", "Sample " + title},
                        {"avatar", nullptr},
                        {"roles", tier == "pug" ? nlohmann::json::array() : nlohmann::json::array({title})},
                        {"method", "discord"},
                        {"guildName", "Sample Guild"},
                        {"lastResolvedAt", qm::now_rfc3339()}}
      .dump();
}

// A chosen tier travels as the code "sample-{tier}" and becomes the session "sample-session-{tier}".
constexpr std::string_view TIER_CODE_PREFIX = "sample-";
constexpr std::string_view TIER_SESSION_PREFIX = "sample-session-";

// The tier `text` names after `prefix` ("officer" of "sample-officer"), if it names one.
std::optional<std::string> tier_named(std::string_view text, std::string_view prefix) {
  // An empty prefix matches any text, so the login handler can test a bare tier name with the same
  // function.
  if (!text.starts_with(prefix)) return std::nullopt;
  const std::string_view tier = text.substr(prefix.size());
  // The rest must equal a listed tier exactly. The result is a copy because callers pass temporary
  // strings, which are gone after the call.
  if (std::ranges::find(qm::kViewerTiers, tier) == qm::kViewerTiers.end()) return std::nullopt;
  return std::string(tier);
}

// The return address with the query added, after any query it already carries.
std::string with_query(const std::string& address, const std::string& query) {
  return address + (address.find('?') == std::string::npos ? "?" : "&") + query;
}

// The Location exactly as given (the server's own redirect helper rewrites "%2B" as "+").
void redirect(httplib::Response& response, const std::string& location) {
  response.status = 302;
  response.set_header("Location", location);
}

void answer(httplib::Response& response, int status, const std::string& body) {
  response.status = status;
  response.set_content(body, "application/json");
}

// Shared by the endpoints that can be overridden; the caller holds mutex_, since the override is
// read from the object's own fields.
void answer(httplib::Response& response, const AuthRoutes::Override& override_answer) {
  if (!override_answer.location.empty()) response.set_header("Location", override_answer.location);
  answer(response, override_answer.status, override_answer.body);
}

}  // namespace

// Carries no resolution time, unlike the sample viewers above, so the text is the same at each
// call and can be compared.
std::string officer_viewer() {
  return nlohmann::json{{"state", "signed-in"},         {"tier", "officer"},          {"discordId", "100200300"},
                        {"username", "Sample Officer"}, {"avatar", nullptr},          {"roles", {"Officer"}},
                        {"method", "discord"},          {"guildName", "Sample Guild"}}
      .dump();
}

AuthRoutes::AuthRoutes(FakeService& service)
    : viewer_json_(sample_viewer("raider")), refreshed_viewer_json_(sample_viewer("raider")) {
  httplib::Server& server = service.server();

  server.Get("/auth/me", [this](const httplib::Request& request, httplib::Response& response) {
    // Must come before the lock: record takes mutex_ itself, and std::mutex cannot be locked twice
    // by one thread.
    record(request);
    std::lock_guard lock(mutex_);
    // Comes before the session check, so an override answers even a request without a cookie.
    if (me_) return answer(response, *me_);
    if (!accepts(request)) return answer(response, 401, R"({"error":"not signed in"})");
    answer(response, 200, viewer_of(request, viewer_json_));
  });

  server.Post("/auth/refresh", [this](const httplib::Request& request, httplib::Response& response) {
    record(request);
    std::lock_guard lock(mutex_);
    if (refresh_) return answer(response, *refresh_);
    if (!accepts(request)) return answer(response, 401, R"({"error":"not signed in"})");
    // A refresh leaves the token as it is; only the viewer text differs from /auth/me, which lets
    // a changed tier or role show up on refresh.
    answer(response, 200, viewer_of(request, refreshed_viewer_json_));
  });

  server.Post("/auth/logout", [this](const httplib::Request& request, httplib::Response& response) {
    record(request);
    std::lock_guard lock(mutex_);
    if (logout_) return answer(response, *logout_);
    const std::string cookie = request.get_header_value("Cookie");
    // Erases every equal entry, so a token that several exchanges added is gone after one logout.
    // A request without a session still gets the 200 below.
    if (cookie.starts_with(SESSION_COOKIE)) std::erase(accepted_tokens_, cookie.substr(SESSION_COOKIE.size()));
    answer(response, 200, R"({"ok":true})");
  });

  // The browser's entry: the real service sends it on to Discord and then back to the desktop
  // return address with a one-time code. Here it goes straight back, or, offering the tier
  // choice, by way of the choice page. Without a return address it answers as the real service
  // does to a plain lookup: the redirect towards Discord.
  server.Get("/auth/discord/login", [this](const httplib::Request& request, httplib::Response& response) {
    record(request);
    std::lock_guard lock(mutex_);
    if (request.has_param("desktopReturnUrl")) {
      const std::string return_url = request.get_param_value("desktopReturnUrl");
      if (!tier_choice_) return redirect(response, with_query(return_url, login_code_query_));
      // With the choice on, the first visit gets the page, and a request that also names a tier
      // goes on to the redirect.
      if (!request.has_param("tier")) {
        return response.set_content(tier_choice_page(return_url), "text/html; charset=utf-8");
      }
      const std::optional<std::string> tier = tier_named(request.get_param_value("tier"), "");
      if (!tier) return answer(response, 400, R"({"error":"unknown tier"})");
      // For "officer" the added query is "code=sample-officer&state=sample", the form that the
      // exchange takes apart again. The tier has matched the list by now, so no other text from
      // that parameter reaches the address.
      redirect(response, with_query(return_url, "code=" + std::string(TIER_CODE_PREFIX) + *tier + "&state=sample"));
      return;
    }
    if (!discord_redirect_uri_) {
      response.status = 404;
      return;
    }
    // The address is encoded because an '&' or '=' of its own would otherwise split the outer
    // query.
    redirect(response, "https://discord.test/oauth2/authorize?client_id=1&response_type=code&redirect_uri=" +
                           httplib::detail::encode_query_param(*discord_redirect_uri_) + "&scope=identify");
  });

  server.Post("/auth/desktop/exchange", [this](const httplib::Request& request, httplib::Response& response) {
    record(request);
    std::lock_guard lock(mutex_);
    if (exchange_) return answer(response, *exchange_);
    // With exceptions off, a malformed body yields a discarded value, which is not an object and
    // so ends in the 400 below.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("code") || !body["code"].is_string()) {
      return answer(response, 400, R"({"error":"code required"})");
    }
    const std::optional<std::string> tier = tier_named(body["code"].get<std::string>(), TIER_CODE_PREFIX);
    // Only with the choice on does the code decide the session: "sample-raider" then issues
    // "sample-session-raider". In other cases any string is good as a code and the exchange issues
    // next_token_.
    if (tier_choice_ && tier) {
      const std::string token = std::string(TIER_SESSION_PREFIX) + *tier;
      accepted_tokens_.push_back(token);
      return answer(
          response, 200,
          nlohmann::json{{"sessionToken", token}, {"viewer", nlohmann::json::parse(sample_viewer(*tier))}}.dump());
    }
    // The token is not used up: further exchanges issue the same one until set_next_token changes
    // it. The viewer is parsed so that it nests as an object instead of a quoted string, which
    // means the text given to set_viewer must be valid JSON.
    accepted_tokens_.push_back(next_token_);
    answer(response, 200,
           nlohmann::json{{"sessionToken", next_token_}, {"viewer", nlohmann::json::parse(viewer_json_)}}.dump());
  });
}

// Call only after accepts has returned true: substr throws when the Cookie header is shorter than
// the "qmw_session=" prefix. The tier is read back from the token itself, so no table of sessions
// is kept.
std::string AuthRoutes::viewer_of(const httplib::Request& request, const std::string& otherwise) const {
  const std::optional<std::string> tier =
      tier_named(request.get_header_value("Cookie").substr(SESSION_COOKIE.size()), TIER_SESSION_PREFIX);
  return tier_choice_ && tier ? sample_viewer(*tier) : otherwise;
}

void AuthRoutes::record(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  received_.push_back({request.method, request.path, request.get_header_value("Cookie"),
                       request.get_header_value("User-Agent"), request.body});
}

// Reads accepted_tokens_, so the caller holds mutex_. Everything after the cookie name is compared
// as the token, so the header must carry this cookie alone.
bool AuthRoutes::accepts(const httplib::Request& request) const {
  const std::string cookie = request.get_header_value("Cookie");
  if (!cookie.starts_with(SESSION_COOKIE)) return false;
  return std::ranges::find(accepted_tokens_, cookie.substr(SESSION_COOKIE.size())) != accepted_tokens_.end();
}

// The default exchange answers with this viewer too; sessions from the tier choice ignore it.
void AuthRoutes::set_viewer(std::string viewer_json) {
  std::lock_guard lock(mutex_);
  viewer_json_ = std::move(viewer_json);
}
void AuthRoutes::set_refreshed_viewer(std::string viewer_json) {
  std::lock_guard lock(mutex_);
  refreshed_viewer_json_ = std::move(viewer_json);
}
void AuthRoutes::set_login_code_query(std::string encoded_query) {
  std::lock_guard lock(mutex_);
  login_code_query_ = std::move(encoded_query);
}
void AuthRoutes::set_discord_redirect_uri(std::optional<std::string> redirect_uri) {
  std::lock_guard lock(mutex_);
  discord_redirect_uri_ = std::move(redirect_uri);
}
void AuthRoutes::accept_token(std::string token) {
  std::lock_guard lock(mutex_);
  accepted_tokens_.push_back(std::move(token));
}
void AuthRoutes::set_next_token(std::string token) {
  std::lock_guard lock(mutex_);
  next_token_ = std::move(token);
}
// Takes next_token_ as it is now, so a token set later is not covered. The tier sessions show
// their own viewers only once offer_tier_choice has been called.
void AuthRoutes::keep_sessions_across_runs() {
  std::lock_guard lock(mutex_);
  accepted_tokens_.push_back(next_token_);
  for (const std::string_view tier : qm::kViewerTiers) {
    accepted_tokens_.push_back(std::string(TIER_SESSION_PREFIX) + std::string(tier));
  }
}
void AuthRoutes::offer_tier_choice() {
  std::lock_guard lock(mutex_);
  tier_choice_ = true;
}
// Like the other overrides, it stays in force for later requests until another replaces it.
void AuthRoutes::override_me(Override answer) {
  std::lock_guard lock(mutex_);
  me_ = std::move(answer);
}
void AuthRoutes::override_refresh(Override answer) {
  std::lock_guard lock(mutex_);
  refresh_ = std::move(answer);
}
void AuthRoutes::override_logout(Override answer) {
  std::lock_guard lock(mutex_);
  logout_ = std::move(answer);
}
void AuthRoutes::override_exchange(Override answer) {
  std::lock_guard lock(mutex_);
  exchange_ = std::move(answer);
}

// Compares the path without its query and returns copies in order of arrival, so the caller can
// read them while requests go on.
std::vector<ReceivedRequest> AuthRoutes::received(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<ReceivedRequest> matching;
  for (const ReceivedRequest& request : received_) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

}  // namespace fake_service
