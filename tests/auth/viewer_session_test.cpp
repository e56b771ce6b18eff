// The session operations against the fake web service on loopback.
#include "auth/viewer_session.hpp"

#include "auth/session_client.hpp"
#include "common/time/rfc3339.hpp"
#include "session_fixture.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using namespace std::chrono;
using auth_tests::SessionTest;
using Override = fake_service::AuthRoutes::Override;

// Builds the JSON text the tests hand to the service as its answer for both /auth/me and
// /auth/refresh. `resolved` goes in unchecked, so a caller can pass a real time, a text that is no
// time at all ("soon"), or nothing.
std::string viewer_json(const std::string& state, const std::string& tier, std::optional<std::string> resolved,
                        const std::string& username = "Aria") {
  // The braces make an object because each element is a two-item list that starts with a string.
  // The two role names are plain strings, so their inner list stays an array and is not taken for
  // a key and a value.
  nlohmann::json viewer{{"state", state},
                        {"tier", tier},
                        {"discord_id", "42"},
                        {"username", username},
                        {"roles", {"Raider", "Officer"}},
                        {"method", "discord"}};
  // Without a time the key is left out altogether, not sent as null; the "no time" cases below
  // rest on that.
  if (resolved) viewer["lastResolvedAt"] = *resolved;
  return viewer.dump();
}

// Ages are counted back from the moment of the call, so a time put in a case table is slightly
// older by the time it is read. The formatter is given nanoseconds, hence the cast from the
// clock's own unit.
std::string hours_ago(int hours) {
  return qm::format_rfc3339_utc(time_point_cast<nanoseconds>(system_clock::now() - std::chrono::hours(hours)));
}

// Every value here differs from what viewer_json sends by default (method "discord", two roles, a
// username), so anything left over from the service's viewer shows up. The checks are EXPECTs: one
// mismatch does not hide the others or end the calling test.
void expect_signed_out(const qm::AuthViewer& viewer) {
  EXPECT_EQ(viewer.state, "signed-out");
  EXPECT_EQ(viewer.tier, "pug");
  EXPECT_EQ(viewer.method, "default");
  EXPECT_TRUE(viewer.roles.empty());
  EXPECT_FALSE(viewer.username.has_value());
}

// Googletest builds a new fixture for each test, but the cases looped over inside one test share
// the store, the routes and the request counts. That is why the loops below sign in again and set
// their answers anew each round.
class ViewerSession : public SessionTest {};

TEST_F(ViewerSession, WithoutATokenEveryOperationIsSignedOutWithoutARequest) {
  // Nothing stored, then a token of only white space (Unicode blanks included).
  const std::optional<std::string> stored_tokens[] = {std::nullopt, " \t\n\u00A0\u3000 "};
  // The order counts: the first round must run before anything has been written to the store.
  for (const std::optional<std::string>& stored : stored_tokens) {
    if (stored) {
      ASSERT_EQ(store.write({"Quillmarrow", "server-session"}, *stored), std::nullopt);
    }
    // Both values are tried because a stale check could otherwise reach /auth/refresh.
    for (const bool refresh_if_stale : {false, true}) {
      const auto viewer = qm::auth::fetch_viewer(store, refresh_if_stale);
      ASSERT_TRUE(viewer) << viewer.error();
      expect_signed_out(*viewer);
    }
    const auto refreshed = qm::auth::refresh_roles(store);
    ASSERT_TRUE(refreshed);
    expect_signed_out(*refreshed);
    // Logout comes last in the round because it forgets the token the calls before it are meant to
    // find.
    expect_signed_out(qm::auth::logout(store));
  }
  EXPECT_EQ(requests_to("/auth/me") + requests_to("/auth/refresh") + requests_to("/auth/logout"), 0u);
}

// The tier is trimmed and lowercased (" Officer\t" becomes "officer"), while role names keep their
// case.
TEST_F(ViewerSession, SignedInViewerIsReadWithTheSessionCookieAndNormalised) {
  sign_in_earlier("token-abc");
  routes.set_viewer(viewer_json("signed-in", " Officer\t", hours_ago(1)));
  const auto viewer = qm::auth::fetch_viewer(store, true);
  ASSERT_TRUE(viewer) << viewer.error();
  EXPECT_EQ(viewer->state, "signed-in");
  EXPECT_EQ(viewer->tier, "officer");
  EXPECT_EQ(viewer->discord_id, "42");
  EXPECT_EQ(viewer->roles, (std::vector<std::string>{"Raider", "Officer"}));

  const auto requests = routes.received("/auth/me");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].cookie, "qmw_session=token-abc");
  EXPECT_EQ(requests[0].user_agent, "Quillmarrow/0.1");
  EXPECT_EQ(requests_to("/auth/refresh"), 0u) << "roles an hour old are fresh";
}

// Only 401 and 403 count as a rejected session. Other statuses, and a 200 whose body cannot be
// read as a viewer, are failures that leave the token alone. A state of null gives the same
// decoding error as text that is not JSON.
TEST_F(ViewerSession, ViewerStatusesDecideBetweenSignedOutAndAFailure) {
  struct Case {
    int status;
    std::string body;
    std::string failure;  // empty: signed out and the token forgotten
  };
  const Case cases[] = {
      {401, "{}", ""},
      {403, "{}", ""},
      {500, "{}", "auth failed: status 500 Internal Server Error"},
      {404, "{}", "auth failed: status 404 Not Found"},
      {599, "{}", "auth failed: status 599 <unknown status code>"},
      {200, "[not json", "error decoding response body for url (" + service.base_url() + "/auth/me)"},
      {200, R"({"state":null})", "error decoding response body for url (" + service.base_url() + "/auth/me)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // An earlier 401 or 403 round has removed the token, so each case stores it again; without one
    // no request would be made.
    sign_in_earlier();
    routes.override_me(Override{c.status, c.body});
    const auto viewer = qm::auth::fetch_viewer(store, false);
    if (c.failure.empty()) {
      ASSERT_TRUE(viewer) << viewer.error();
      expect_signed_out(*viewer);
      EXPECT_EQ(stored_token(), std::nullopt);
    } else {
      ASSERT_FALSE(viewer);
      EXPECT_EQ(viewer.error(), c.failure);
      EXPECT_EQ(stored_token(), "token-1") << "only a rejected session forgets the token";
    }
  }
}

TEST_F(ViewerSession, StaleRolesAreRefreshedOnlyWhenAsked) {
  struct Case {
    const char* label;
    std::string viewer;
    bool refresh_if_stale;
    bool refreshes;
  };
  // The ages 11 and 13 lie on either side of the staleness limit. A time that is missing or
  // unreadable counts as stale, but a missing one only while the viewer is signed in.
  const Case cases[] = {
      {"13 hours old", viewer_json("signed-in", "member", hours_ago(13)), true, true},
      {"11 hours old", viewer_json("signed-in", "member", hours_ago(11)), true, false},
      {"unreadable time", viewer_json("signed-in", "member", "soon"), true, true},
      {"no time while signed in", viewer_json("signed-in", "member", std::nullopt), true, true},
      {"no time while signed out", viewer_json("signed-out", "member", std::nullopt), true, false},
      {"stale but not asked", viewer_json("signed-in", "member", hours_ago(13)), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    sign_in_earlier();
    routes.set_viewer(c.viewer);
    // The refreshed viewer has a username of its own, so the name returned tells which of the two
    // answers was used.
    routes.set_refreshed_viewer(viewer_json("signed-in", "raider", hours_ago(0), "Aria refreshed"));
    // The count runs on across cases, so each one compares against its own starting point.
    const std::size_t refreshes_before = requests_to("/auth/refresh");
    const auto viewer = qm::auth::fetch_viewer(store, c.refresh_if_stale);
    ASSERT_TRUE(viewer) << viewer.error();
    EXPECT_EQ(requests_to("/auth/refresh") - refreshes_before, c.refreshes ? 1u : 0u);
    EXPECT_EQ(viewer->username, c.refreshes ? "Aria refreshed" : "Aria");
  }
}

// When the automatic refresh is refused with 401 or 403 the session ends; with 500 or 429 the
// stale viewer already read is returned. In none of these cases does fetch_viewer itself fail.
TEST_F(ViewerSession, FailedRefreshOfStaleRolesKeepsOrDropsTheSession) {
  struct Case {
    int status;
    bool signed_out;
  };
  for (const Case c : {Case{401, true}, Case{403, true}, Case{500, false}, Case{429, false}}) {
    SCOPED_TRACE(c.status);
    sign_in_earlier();
    routes.set_viewer(viewer_json("signed-in", "member", hours_ago(13)));
    routes.override_refresh(Override{c.status, "{}"});
    const auto viewer = qm::auth::fetch_viewer(store, true);
    ASSERT_TRUE(viewer) << viewer.error();
    if (c.signed_out) {
      expect_signed_out(*viewer);
      EXPECT_EQ(stored_token(), std::nullopt);
    } else {
      EXPECT_EQ(viewer->username, "Aria") << "the viewer from /auth/me stands";
      EXPECT_EQ(stored_token(), "token-1");
    }
  }
}

// Unlike the refresh inside fetch_viewer, one asked for directly reports 403 as a failure and
// keeps the token. The 401 step has to come last, since it removes the token the other steps send.
TEST_F(ViewerSession, RefreshOnRequestForgetsOnlyOn401) {
  sign_in_earlier();
  routes.set_refreshed_viewer(viewer_json("signed-in", "RAIDER", hours_ago(0)));
  auto viewer = qm::auth::refresh_roles(store);
  ASSERT_TRUE(viewer) << viewer.error();
  EXPECT_EQ(viewer->tier, "raider");
  EXPECT_EQ(routes.received("/auth/refresh").at(0).cookie, "qmw_session=token-1");

  routes.override_refresh(Override{403, "{}"});
  viewer = qm::auth::refresh_roles(store);
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), "role refresh failed: status 403 Forbidden");
  EXPECT_EQ(stored_token(), "token-1");

  routes.override_refresh(Override{502, "{}"});
  viewer = qm::auth::refresh_roles(store);
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), "role refresh failed: status 502 Bad Gateway");

  routes.override_refresh(Override{401, "{}"});
  viewer = qm::auth::refresh_roles(store);
  ASSERT_TRUE(viewer);
  expect_signed_out(*viewer);
  EXPECT_EQ(stored_token(), std::nullopt);
}

TEST_F(ViewerSession, TokenThatCannotBeAHeaderFailsAndIsKept) {
  // The literal is split because a \x escape takes in every hex digit that follows, and d, e and f
  // are hex digits. Joined up, it would no longer be the character 1 followed by "def".
  ASSERT_EQ(store.write({"Quillmarrow", "server-session"},
                        "abc\x01"
                        "def"),
            std::nullopt);
  const auto viewer = qm::auth::fetch_viewer(store, true);
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), "failed to parse header value");
  const auto refreshed = qm::auth::refresh_roles(store);
  ASSERT_FALSE(refreshed);
  EXPECT_EQ(refreshed.error(), "failed to parse header value");
  EXPECT_TRUE(stored_token().has_value());
  EXPECT_TRUE(qm::auth::session_client_headers("with\ttab").ok()) << "a tab is a valid header character";
}

// Three outcomes are tried: the service accepts, answers 500, or cannot be reached. Stopping the
// service comes last because the earlier steps need it running.
TEST_F(ViewerSession, LogoutForgetsTheTokenWhateverTheServiceSays) {
  sign_in_earlier("token-out");
  expect_signed_out(qm::auth::logout(store));
  EXPECT_EQ(stored_token(), std::nullopt);
  ASSERT_EQ(routes.received("/auth/logout").size(), 1u);
  EXPECT_EQ(routes.received("/auth/logout")[0].cookie, "qmw_session=token-out");

  sign_in_earlier();
  routes.override_logout(Override{500, "{}"});
  expect_signed_out(qm::auth::logout(store));
  EXPECT_EQ(stored_token(), std::nullopt);

  sign_in_earlier();
  service.stop();
  expect_signed_out(qm::auth::logout(store));
  EXPECT_EQ(stored_token(), std::nullopt);
}

TEST_F(ViewerSession, ServiceDownIsTheClientsFailureAndKeepsTheToken) {
  sign_in_earlier();
  // The address is read before the stop, so the expected text does not depend on what a stopped
  // service reports.
  const std::string base = service.base_url();
  service.stop();
  const auto viewer = qm::auth::fetch_viewer(store, true);
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), "error sending request for url (" + base + "/auth/me)");
  EXPECT_EQ(stored_token(), "token-1");
}

// The endpoint path takes the place of "/api/" instead of being appended: the request arrives at
// /auth/me, not /api/auth/me.
TEST_F(ViewerSession, BasePathIsReplacedByTheEndpointPath) {
  env.set("QUILLMARROW_SERVER_URL", service.base_url() + "/api/?x=1");
  sign_in_earlier();
  ASSERT_TRUE(qm::auth::fetch_viewer(store, false));
  EXPECT_EQ(requests_to("/auth/me"), 1u);
}

TEST_F(ViewerSession, SessionNeverTravelsOverPlainHttpToAnotherHost) {
  env.set("QUILLMARROW_SERVER_URL", "http://guild.example.org");
  sign_in_earlier();
  const auto viewer = qm::auth::fetch_viewer(store, false);
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(),
            "The session is only sent over https: the web service address http://guild.example.org uses plain http. "
            "Use an https address for QUILLMARROW_SERVER_URL.");
  EXPECT_EQ(stored_token(), "token-1");
  // Logout still ends signed out with the token gone, although fetch_viewer has just refused this
  // same address.
  expect_signed_out(qm::auth::logout(store));
  EXPECT_EQ(stored_token(), std::nullopt);
}

TEST_F(ViewerSession, CookieIsNotForwardedWhenARedirectLeavesTheHost) {
  fake_service::FakeService elsewhere;
  // A missing header reads as "", so this starting value keeps "never asked" apart from "asked
  // without a cookie". The final check for "" therefore also proves that the redirect was
  // followed.
  std::string cookie_seen_elsewhere = "<no request>";
  // The handler stores the cookie before its response goes out, so the value is set once
  // fetch_viewer has returned with that response.
  elsewhere.server().Get("/auth/me", [&](const httplib::Request& request, httplib::Response& response) {
    cookie_seen_elsewhere = request.get_header_value("Cookie");
    response.set_content(viewer_json("signed-in", "member", hours_ago(0)), "application/json");
  });
  elsewhere.start();
  routes.override_me(Override{307, "", elsewhere.base_url() + "/auth/me"});
  sign_in_earlier();
  ASSERT_TRUE(qm::auth::fetch_viewer(store, false));
  EXPECT_EQ(cookie_seen_elsewhere, "");
}

}  // namespace
