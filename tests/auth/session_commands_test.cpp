// The session commands through the real command table and dispatcher, with the fake web service
// on loopback: what each answers and what it leaves in the session.
#include "auth/session_viewer.hpp"
#include "common/local_config.hpp"
#include "common/signed_out_viewer.hpp"
#include "presets/session_presets.hpp"
#include "session_fixture.hpp"
#include "support/command_harness.hpp"
#include "test_browser.hpp"

#include <future>

namespace {

using namespace std::chrono_literals;
using auth_tests::SessionTest;
using auth_tests::TestBrowser;
using test_support::ScopedEnv;

// Compared as exact text, so the order of the keys and the nulls for absent values are part of
// what the page relies on.
const std::string SIGNED_OUT_JSON =
    R"({"state":"signed-out","tier":"pug","discordId":null,"username":null,"avatar":null,"roles":[],)"
    R"("method":"default","guildName":null,"lastResolvedAt":null})";

class SessionCommands : public SessionTest {
 protected:
  qm::CommandAnswer call(const std::string& name) { return harness.call(name); }
  // A call the test does not wait for, such as a sign-in it then cancels.
  std::future<qm::CommandAnswer> call_async(const std::string& name) { return harness.call_async(name); }
  // The viewer the session answers with: the signed-out one before the service first answered.
  qm::AuthViewer session_viewer() {
    // The lambda returns a copy, so the viewer can be examined after with_session has returned
    // without referring to the session's own data.
    return state.with_session(
        [](const qm::SessionState& session) { return session.viewer.value_or(qm::signed_out_viewer()); });
  }

  // Must stand before the harness, which is given its address: members are built in order and
  // destroyed in reverse, so the browser outlives the harness.
  TestBrowser browser;
  // The session fixture gave the app the service's address.
  test_support::CommandHarness harness{{.opener = &browser, .credentials = &store, .own_home = false}};
  // A reference into the harness, so it has to be declared after it.
  qm::AppState& state = harness.state;
};

TEST_F(SessionCommands, SignInThenViewerRefreshAndSignOut) {
  // The service leaves out discordId, avatar and guildName, and the answer below still carries
  // them as null. The resolution time lies far in the future so that the roles do not count as
  // stale during the run.
  routes.set_viewer(R"({"state":"signed-in","tier":"officer","username":"Aria","roles":["Officer"],)"
                    R"("method":"discord","lastResolvedAt":"2099-01-01T00:00:00+00:00"})");
  qm::CommandAnswer answer = call("auth_sign_in_discord");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_EQ(answer.body,
            R"({"state":"signed-in","tier":"officer","discordId":null,"username":"Aria","avatar":null,)"
            R"("roles":["Officer"],"method":"discord","guildName":null,"lastResolvedAt":"2099-01-01T00:00:00+00:00"})");
  EXPECT_EQ(answer.body.find("sample-session-token"), std::string::npos) << "the token never reaches the page";
  EXPECT_EQ(session_viewer().username, "Aria");

  answer = call("auth_viewer");
  ASSERT_TRUE(answer.success);
  EXPECT_NE(answer.body.find(R"("username":"Aria")"), std::string::npos);

  // The refreshed viewer has another tier than the first, so "raider" in the session can only come
  // from this refresh.
  routes.set_refreshed_viewer(R"({"state":"signed-in","tier":"raider","username":"Aria"})");
  answer = call("auth_refresh_roles");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_EQ(session_viewer().tier, "raider");

  answer = call("auth_logout");
  ASSERT_TRUE(answer.success);
  EXPECT_EQ(answer.body, SIGNED_OUT_JSON);
  EXPECT_EQ(session_viewer().state, "signed-out");
  EXPECT_EQ(stored_token(), std::nullopt);
  // The service must still receive the old token although the store no longer has it, so a logout
  // has to read the token before it removes it. at(0) throws, and so fails the test, when no
  // request came.
  EXPECT_EQ(routes.received("/auth/logout").at(0).cookie, "qmw_session=sample-session-token");
}

TEST_F(SessionCommands, ViewerFallsBackToTheSessionsWhenTheServiceIsDown) {
  sign_in_earlier();
  routes.set_viewer(R"({"state":"signed-in","tier":"member","username":"Aria"})");
  // This first answer puts Aria into the session. Without it there would be nothing to fall back
  // on once the service stops, as the next test shows.
  ASSERT_TRUE(call("auth_viewer").success);
  service.stop();
  const qm::CommandAnswer answer = call("auth_viewer");
  ASSERT_TRUE(answer.success) << "auth_viewer never fails";
  EXPECT_NE(answer.body.find(R"("username":"Aria")"), std::string::npos) << answer.body;
  // A service that is down says nothing about the token, so the token has to stay for the next
  // attempt.
  EXPECT_EQ(stored_token(), "token-1");

  const qm::CommandAnswer refresh = call("auth_refresh_roles");
  ASSERT_FALSE(refresh.success);
  // rfind with position 0 looks at the start of the text only, so this is a prefix test; the
  // address and the cause after it are not pinned.
  EXPECT_EQ(refresh.body.rfind("error sending request for url (", 0), 0u) << refresh.body;
  EXPECT_EQ(session_viewer().username, "Aria") << "a failed refresh leaves the viewer";
}

TEST_F(SessionCommands, ViewerRightAfterStartWithTheServiceDownIsSignedOut) {
  // A stored token alone does not make a viewer: with no answer yet from the service, the command
  // reports the signed-out one.
  sign_in_earlier();
  service.stop();
  const qm::CommandAnswer answer = call("auth_viewer");
  ASSERT_TRUE(answer.success);
  EXPECT_EQ(answer.body, SIGNED_OUT_JSON);
}

TEST_F(SessionCommands, CancelStopsAWaitingSignInAndLeavesTheSession) {
  browser.stay_away();
  auto sign_in = call_async("auth_sign_in_discord");
  // The cancel must not come earlier. A sign-in clears the cancel flag when it starts, so a cancel
  // sent before that would be lost and the sign-in would wait on.
  browser.wait_until_opened();
  const qm::CommandAnswer cancel = call("auth_cancel_sign_in");
  EXPECT_TRUE(cancel.success);
  EXPECT_EQ(cancel.body, "null");
  ASSERT_EQ(sign_in.wait_for(2s), std::future_status::ready);
  const qm::CommandAnswer answer = sign_in.get();
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body, "Sign-in cancelled.");
  EXPECT_EQ(session_viewer().state, "signed-out");
  EXPECT_EQ(stored_token(), std::nullopt);
}

TEST_F(SessionCommands, SessionHelpers) {
  // Nothing is stored in this test, so there is no token to resolve a viewer with.
  EXPECT_EQ(qm::auth::resolve_viewer(state, store, true).state, "signed-out");
  const auto toolkit = qm::presets::require_session_toolkit(state);
  ASSERT_FALSE(toolkit);
  EXPECT_EQ(toolkit.error(), "Sync the toolkit before working with presets.");
  // An empty snapshot is enough, because the check asks whether a toolkit is there and not what it
  // holds.
  state.with_session([](qm::SessionState& session) { session.toolkit = qm::ToolkitSnapshot{}; });
  EXPECT_TRUE(qm::presets::require_session_toolkit(state));
}

TEST(EnvUrlIsLoopback, OnlyHttpOrHttpsToThisMachine) {
  struct Case {
    std::optional<std::string> value;
    bool loopback;
  };
  const Case cases[] = {
      {"  http://127.0.0.1:8080/v1/toolkit?x=1  ", true},
      {"HTTPS://LOCALHOST", true},
      {"http://[::1]:3000/", true},
      {"ftp://localhost/", false},
      {"http://127.0.0.2/", false},
      {"http://localhost.example.org/", false},
      {"http://guild.example.org/", false},
      {"localhost:8080", false},
      {"", false},
      {std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.value_or("<unset>"));
    ScopedEnv env;
    env.set("QUILLMARROW_TEST_URL", c.value);
    EXPECT_EQ(qm::env_url_is_loopback("QUILLMARROW_TEST_URL"), c.loopback);
  }
}

}  // namespace
