// The whole Discord sign-in: listener, browser, login page, callback, exchange and the stored
// token, against the fake web service on loopback.
#include "auth/sign_in.hpp"

#include "auth/viewer_session.hpp"
#include "model/auth_viewer.hpp"
#include "session_fixture.hpp"
#include "test_browser.hpp"

#include <nlohmann/json.hpp>

#include <future>
#include <regex>

namespace {

using namespace std::chrono_literals;
using auth_tests::SessionTest;
using auth_tests::TestBrowser;
using Override = fake_service::AuthRoutes::Override;

// The part that every time-out message shares. When the service names its redirect, more text is
// appended to this, so one constant serves both forms.
const std::string TIME_OUT_TEXT =
    "Discord sign-in didn't complete in time. If Discord showed \"Invalid OAuth2 redirect_uri\", the URL the server "
    "sent doesn't match what's registered in the Discord developer portal.";

// The cancel flag is a member and not made anew for each sign-in, so a test can run several
// sign-ins on the same flag and see what one leaves for the next.
class SignIn : public SessionTest {
 protected:
  // The 10 s wait only bounds a sign-in that hangs; tests that expect a time-out pass a much
  // shorter one.
  qm::Result<qm::AuthViewer> sign_in(qm::auth::SignInLimits limits = {.wait = 10s}) {
    return qm::auth::sign_in_discord({store, browser, cancel, limits});
  }
  // Reads the codes from the requests the service received, in order of arrival and since the test
  // began. A body without a code makes at() throw, which fails the test.
  std::vector<std::string> exchanged_codes() const {
    std::vector<std::string> codes;
    for (const auto& request : routes.received("/auth/desktop/exchange")) {
      codes.push_back(nlohmann::json::parse(request.body).at("code").get<std::string>());
    }
    return codes;
  }

  TestBrowser browser;
  std::atomic<bool> cancel{false};
};

TEST_F(SignIn, BrowserRoundTripStoresTheTokenAndTheSessionLasts) {
  // The blanks and the capital in the tier are there on purpose: " Member " must come back as
  // "member".
  routes.set_viewer(R"({"state":"signed-in","tier":" Member ","username":"Aria","roles":["Raider"],)"
                    R"("method":"discord","lastResolvedAt":"2099-01-01T00:00:00+00:00"})");
  // A token unlike the default one, so that the store and the later cookie can be traced to this
  // exchange.
  routes.set_next_token("fresh-token");
  const auto viewer = sign_in();
  ASSERT_TRUE(viewer) << viewer.error();
  EXPECT_EQ(viewer->tier, "member") << "the exchange's viewer is normalised";
  EXPECT_EQ(viewer->username, "Aria");
  EXPECT_EQ(stored_token(), "fresh-token");

  const auto requests = routes.received("/auth/desktop/exchange");
  // An assertion and not an expectation, because the lines below index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, R"({"code":"sample-code"})");
  EXPECT_EQ(requests[0].cookie, "");
  EXPECT_EQ(requests[0].user_agent, "Quillmarrow/0.1");

  ASSERT_EQ(browser.opened().size(), 1u);
  EXPECT_TRUE(std::regex_match(
      browser.opened()[0], std::regex(service.base_url() + "/auth/discord/login\\?desktopReturnUrl="
                                                           "http%3A%2F%2F127\\.0\\.0\\.1%3A[0-9]+%2Fauth%2Fcallback")))
      << browser.opened()[0];
  // The sign-in and the browser finish independently, so the page is looked at only once the
  // browser's visits are over.
  browser.wait_for_visits();
  ASSERT_TRUE(browser.last_page());
  EXPECT_EQ(browser.last_page()->status, 200);
  EXPECT_NE(browser.last_page()->body.find("You're signed in to Quillmarrow."), std::string::npos);

  // Later runs of the app find the session through the same store.
  const auto later = qm::auth::fetch_viewer(store, false);
  ASSERT_TRUE(later) << later.error();
  EXPECT_EQ(later->state, "signed-in");
  // The cookie carries the token that the exchange stored, which shows that the store alone is
  // enough to continue the session.
  EXPECT_EQ(routes.received("/auth/me").at(0).cookie, "qmw_session=fresh-token");
}

// The sample program's login page: each tier's link signs in through the real road as that tier's
// viewer, and the service then knows the session as that viewer.
TEST_F(SignIn, TheSamplePageSignsInAsTheTierChosen) {
  routes.offer_tier_choice();
  for (const std::string_view tier : qm::kViewerTiers) {
    SCOPED_TRACE(tier);
    // A new browser for each tier, so that the clicked link and the last page belong to this
    // round. The store is shared, and each sign-in has to replace the token of the tier before.
    TestBrowser chooser;
    chooser.click_link("data-tier=\"" + std::string(tier) + "\"");
    const auto viewer = qm::auth::sign_in_discord({store, chooser, cancel, {.wait = 10s}});
    ASSERT_TRUE(viewer) << viewer.error();
    EXPECT_EQ(viewer->tier, tier);
    EXPECT_EQ(stored_token(), "sample-session-" + std::string(tier));
    chooser.wait_for_visits();
    ASSERT_TRUE(chooser.last_page());
    EXPECT_NE(chooser.last_page()->body.find("You're signed in to Quillmarrow."), std::string::npos);

    const auto later = qm::auth::fetch_viewer(store, false);
    ASSERT_TRUE(later) << later.error();
    EXPECT_EQ(later->tier, tier);
  }
  // Pins the tiers and their order as well as one exchange for each. A tier added to kViewerTiers
  // needs its code added here.
  EXPECT_EQ(exchanged_codes(),
            std::vector<std::string>({"sample-pug", "sample-member", "sample-raider", "sample-officer"}));
}

TEST_F(SignIn, CodeArrivesDecodedAndTheFirstOneCounts) {
  struct Case {
    const char* query;
    const char* code;
  };
  const Case cases[] = {
      {"code=abc&state=x", "abc"},  {"code=a%2Bb", "a+b"}, {"code=a+b", "a b"},
      {"code=one&code=two", "one"}, {"state=x&code=", ""},
  };
  // Filled next to the sign-ins and compared once after the loop, so a skipped, repeated or
  // reordered exchange shows up as well as a wrongly decoded code.
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    routes.set_login_code_query(c.query);
    const auto viewer = sign_in();
    // Only an expectation: a failed case is reported and the remaining ones still run. The empty
    // code of the last case is sent to the service like the others.
    EXPECT_TRUE(viewer) << viewer.error();
    expected.push_back(c.code);
  }
  EXPECT_EQ(exchanged_codes(), expected);
}

TEST_F(SignIn, ReturnWithoutACodeShowsTheFailurePageAndStoresNothing) {
  routes.set_login_code_query("error=access_denied");
  const auto viewer = sign_in();
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), "Discord sign-in did not return a code.");
  EXPECT_EQ(stored_token(), std::nullopt);
  // Without a code there is nothing to exchange, so the service must not be asked.
  EXPECT_EQ(routes.received("/auth/desktop/exchange").size(), 0u);
  browser.wait_for_visits();
  ASSERT_TRUE(browser.last_page());
  EXPECT_NE(browser.last_page()->body.find("<title>Quillmarrow sign-in failed</title>"), std::string::npos);
}

TEST_F(SignIn, FailedExchangeOrStoreLeavesNoSession) {
  // Three failures, each one step later than the one before: the service refuses the code, its
  // answer has no token, and the store refuses the token. After each of them the store must still
  // be empty.
  routes.override_exchange(Override{400, R"({"error":"bad code"})"});
  auto viewer = sign_in();
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(),
            "HTTP status client error (400 Bad Request) for url (" + service.base_url() + "/auth/desktop/exchange)");
  EXPECT_EQ(stored_token(), std::nullopt);

  // The status is 200, but sessionToken is missing. That counts as an unreadable answer, not as a
  // sign-in without a token.
  routes.override_exchange(Override{200, R"({"viewer":{"state":"signed-in"}})"});
  viewer = sign_in();
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), "error decoding response body for url (" + service.base_url() + "/auth/desktop/exchange)");
  EXPECT_EQ(stored_token(), std::nullopt);

  routes.override_exchange(Override{200, R"({"sessionToken":"t","viewer":{"state":"signed-in","tier":"raider"}})"});
  // Only writing fails here. The store can still be reached, so the sign-in passes its early check
  // and gets as far as the exchange.
  store.fail_writes("the keyring is locked");
  viewer = sign_in();
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), "the keyring is locked");
  EXPECT_EQ(stored_token(), std::nullopt);
}

TEST_F(SignIn, BrowserThatCannotStartEndsTheSignIn) {
  // The browser's own error text is returned unchanged as the error of the sign-in.
  browser.refuse();
  const auto viewer = sign_in();
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), "no browser could be started");
}

TEST_F(SignIn, TimeOutNamesTheRedirectTheServiceSendsWhenItCan) {
  // The browser never visits the login page, so every request for it in this test is the sign-in's
  // own lookup after a time-out.
  browser.stay_away();
  auto viewer = sign_in({.wait = 300ms});
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), TIME_OUT_TEXT) << "the login lookup answered 404";

  routes.set_discord_redirect_uri("https://guild.example.org/auth/discord/callback?x=1");
  viewer = sign_in({.wait = 300ms});
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), TIME_OUT_TEXT +
                                "\n\nServer sent: https://guild.example.org/auth/discord/callback?x=1"
                                "\nFix: register that exact URL in the Discord app's OAuth2 redirects, or update "
                                "QUILLMARROW_DISCORD_REDIRECT_URI on the server.");
  const auto lookups = routes.received("/auth/discord/login");
  // One lookup for each of the two time-outs so far: the first was answered 404, the second with
  // the redirect.
  ASSERT_EQ(lookups.size(), 2u);
  EXPECT_EQ(lookups[1].user_agent, "") << "the lookup sends no user agent";

  // Nothing before the time-out needs the service, so the wait still runs its course. The failed
  // lookup must not replace the time-out text with a connection error.
  service.stop();
  viewer = sign_in({.wait = 300ms});
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), TIME_OUT_TEXT) << "a service that cannot be reached";
}

TEST_F(SignIn, CancelEndsAWaitingSignInAndNotTheNextOne) {
  browser.stay_away();
  // Runs on its own thread so that this one can set the flag. The 20 s limit is far above the 2 s
  // allowed below, so a prompt end can only come from the cancel.
  auto waiting = std::async(std::launch::async, [&] { return sign_in({.wait = 20s}); });
  // By the time the browser is opened, the sign-in has already cleared the flag. Set before that,
  // the cancel would be wiped out.
  browser.wait_until_opened();
  cancel = true;
  ASSERT_EQ(waiting.wait_for(2s), std::future_status::ready);
  const auto cancelled = waiting.get();
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error(), "Sign-in cancelled.");
  EXPECT_EQ(stored_token(), std::nullopt);

  // The flag is still set from that cancel; a new sign-in clears it when it starts.
  TestBrowser returning_browser;
  // Uses the same flag, still true at this point. A sign-in that did not clear it would end as
  // cancelled and store nothing.
  const auto viewer = qm::auth::sign_in_discord({store, returning_browser, cancel, {.wait = 10s}});
  ASSERT_TRUE(viewer) << viewer.error();
  EXPECT_EQ(stored_token(), "sample-session-token");
}

// Nobody goes through Discord for a token that has nowhere to go.
TEST_F(SignIn, StoreThatCannotBeReachedIsReportedBeforeTheBrowserOpens) {
  store.become_unreachable("no keyring here");
  const auto viewer = sign_in();
  ASSERT_FALSE(viewer);
  EXPECT_EQ(viewer.error(), "no keyring here");
  // No browser, no login page and no exchange: the store is checked ahead of all of them.
  EXPECT_TRUE(browser.opened().empty());
  EXPECT_EQ(requests_to("/auth/discord/login"), 0u);
  EXPECT_EQ(requests_to("/auth/desktop/exchange"), 0u);
}

TEST_F(SignIn, PlainHttpServiceElsewhereIsRefusedBeforeTheBrowserOpens) {
  // Replaces the loopback address from the fixture. The other tests also use plain http, but to
  // this machine, so it is the distant host that makes the difference.
  env.set("QUILLMARROW_SERVER_URL", "http://guild.example.org/");
  const auto viewer = sign_in();
  ASSERT_FALSE(viewer);
  EXPECT_NE(viewer.error().find("only sent over https"), std::string::npos) << viewer.error();
  EXPECT_TRUE(browser.opened().empty());
}

}  // namespace
