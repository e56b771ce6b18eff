#pragma once
// The web service's session endpoints: /auth/me, /auth/refresh, /auth/logout, the browser's
// /auth/discord/login and /auth/desktop/exchange. By default they behave like the real
// service (an exchange issues a session token that the cookie endpoints then accept); tests
// override statuses and bodies for the cases they need and read back what arrived. The sample
// program lets the person at the browser choose the tier they sign in with.
#include "fake-service/fake_service.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fake_service {

// How a session token travels in a Cookie header: the service's cookie name and its "=".
inline constexpr std::string_view SESSION_COOKIE = "qmw_session=";

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string cookie;  // the Cookie header as sent, empty when none
  std::string user_agent;
  std::string body;
};

// A signed-in officer of the sample guild, as /auth/me answers for one.
std::string officer_viewer();

class AuthRoutes {
 public:
  explicit AuthRoutes(FakeService& service);

  // An answer that replaces the normal behaviour of one endpoint.
  struct Override {
    Override(int status, std::string body, std::string location = {})
        : status(status), body(std::move(body)), location(std::move(location)) {}
    int status;
    std::string body;
    std::string location;  // sent as Location when not empty
  };

  // The viewer (JSON object text) that /auth/me answers, and the one /auth/refresh answers.
  void set_viewer(std::string viewer_json);
  void set_refreshed_viewer(std::string viewer_json);
  // The code the login page sends the browser back with, as it appears in the query (already encoded).
  void set_login_code_query(std::string encoded_query);
  // The redirect_uri the login page's Discord redirect names; none: the plain lookup answers 404.
  void set_discord_redirect_uri(std::optional<std::string> redirect_uri);
  // A session token the cookie endpoints accept, as if issued by an earlier sign-in.
  void accept_token(std::string token);
  // The token the next exchange issues.
  void set_next_token(std::string token);
  // Accepts the tokens the exchange issues from the start, so a session signed in against an
  // earlier run of the sample service still holds.
  void keep_sessions_across_runs();
  // The login page shows the choice of tier (`tier_choice_page`); each choice sends the browser
  // back with the code "sample-{tier}", whose exchange issues a session of that tier's sample
  // viewer, which /auth/me and /auth/refresh then answer.
  void offer_tier_choice();

  void override_me(Override answer);
  void override_refresh(Override answer);
  void override_logout(Override answer);
  void override_exchange(Override answer);

  std::vector<ReceivedRequest> received(const std::string& path) const;

 private:
  void record(const httplib::Request& request);
  bool accepts(const httplib::Request& request) const;
  // The viewer of a session the tier choice issued, else `otherwise`; with the lock held.
  std::string viewer_of(const httplib::Request& request, const std::string& otherwise) const;

  mutable std::mutex mutex_;
  std::string viewer_json_;
  std::string refreshed_viewer_json_;
  std::string login_code_query_ = "code=sample-code&state=sample";
  std::optional<std::string> discord_redirect_uri_;
  bool tier_choice_ = false;
  std::vector<std::string> accepted_tokens_;
  std::string next_token_ = "sample-session-token";
  std::optional<Override> me_, refresh_, logout_, exchange_;
  std::vector<ReceivedRequest> received_;
};

}  // namespace fake_service
