// The coach requests against the fake web service on loopback: what each sends, how its answer
// is read, and the one error text each failure gives.
#include "coach/coach_request.hpp"

#include "coach/coach_endpoints.hpp"
#include "coach_fixture.hpp"
#include "json/codec.hpp"

#include <functional>

namespace {

using namespace qm::coach;
using coach_tests::CoachServiceTest;
using coach_tests::ENCODED_GUILD;
using coach_tests::GUILD;

// The requests run on the test's own thread against the fake service. A test stores a session,
// sets the answer for a path, makes the call, and then looks at the result or at what the service
// recorded. Two result shapes occur: calls that read a record give the record or an error text,
// while stop and clear give an optional failure, where nullopt means success.
class CoachRequests : public CoachServiceTest {};

TEST_F(CoachRequests, WithoutASessionNothingIsSent) {
  EXPECT_EQ(coach_start_session_request(store, GUILD).error(), kNotSignedIn);
  EXPECT_EQ(coach_stop_session_request(store, GUILD), std::string(kNotSignedIn));
  EXPECT_EQ(coach_list_findings_request(store, GUILD, std::nullopt).error(), kNotSignedIn);
  EXPECT_EQ(coach_ask_request(store, GUILD, "why?").error(), kNotSignedIn);
  EXPECT_EQ(coach_list_report_fights_request(store, "ab").error(), kNotSignedIn);
  // An empty record of calls shows that the missing session is noticed before anything goes out,
  // not reported after a refusal by the service.
  EXPECT_TRUE(routes.received("/v1/coach/sessions").empty());
  EXPECT_TRUE(routes.received("/v1/coach/findings").empty());
}

TEST_F(CoachRequests, SendsTheCookieAndEncodesTheSlugInPathsAndQueriesOnly) {
  sign_in("tok-1");
  // Extra slashes at the end of the configured address must be dropped before a path is appended;
  // the target checked below starts with a single one.
  env.set("QUILLMARROW_SERVER_URL", service.base_url() + "///");

  auto session = coach_start_session_request(store, GUILD);
  ASSERT_TRUE(session) << session.error();
  EXPECT_EQ(session->guild_slug, GUILD) << "the body carries the slug unchanged";
  ASSERT_EQ(coach_stop_session_request(store, GUILD), std::nullopt);
  // A negative since is passed on as it is and arrives as "since=-5".
  ASSERT_TRUE(coach_list_findings_request(store, GUILD, -5));
  ASSERT_TRUE(coach_list_activity_request(store, GUILD, std::nullopt));
  ASSERT_TRUE(coach_list_dossiers_request(store, GUILD, 8));
  // A limit of zero is still a limit and arrives as "limit=0"; only nullopt leaves the parameter
  // out, as the activity call shows.
  ASSERT_TRUE(coach_list_guild_reports_request(store, GUILD, 0u));
  ASSERT_TRUE(coach_list_report_fights_request(store, "a-b/c"));
  ASSERT_TRUE(coach_ask_request(store, GUILD, " Why did we wipe? "));
  ASSERT_EQ(coach_clear_request(store, GUILD), std::nullopt);

  const auto start = routes.received("/v1/coach/sessions").at(0);
  EXPECT_EQ(start.method, "POST");
  EXPECT_EQ(start.target, "/v1/coach/sessions") << "one slash before v1";
  EXPECT_EQ(start.cookie, "qmw_session=tok-1");
  EXPECT_EQ(start.user_agent, "Quillmarrow/0.1");
  // Compared as parsed values, so the spacing of the body does not matter. The slug inside it
  // keeps its plain slashes.
  EXPECT_EQ(qm::json::parse_value(start.body).value(),
            qm::json::parse_value(R"({"guildSlug":")" + GUILD + "\"}").value());
  // The fake service files calls under the decoded path, while target keeps the text as sent.
  // Encoding the slashes as %2F keeps the slug one path segment; sent plain, it would become
  // three.
  EXPECT_EQ(routes.received("/v1/coach/sessions/" + GUILD).at(0).target, "/v1/coach/sessions/" + ENCODED_GUILD);
  EXPECT_EQ(routes.received("/v1/coach/sessions/" + GUILD).at(0).method, "DELETE");
  EXPECT_EQ(routes.received("/v1/coach/findings").at(0).target,
            "/v1/coach/findings?guildSlug=" + ENCODED_GUILD + "&since=-5");
  EXPECT_EQ(routes.received("/v1/coach/activity").at(0).target, "/v1/coach/activity?guildSlug=" + ENCODED_GUILD);
  EXPECT_EQ(routes.received("/v1/coach/dossiers").at(0).target,
            "/v1/coach/dossiers?guildSlug=" + ENCODED_GUILD + "&limit=8");
  EXPECT_EQ(routes.received("/v1/coach/guild/reports").at(0).target,
            "/v1/coach/guild/reports?guildSlug=" + ENCODED_GUILD + "&limit=0");
  // The encoding is stricter than a URL needs: the hyphen of "a-b/c" becomes %2D as well as the
  // slash becoming %2F.
  EXPECT_EQ(routes.received("/v1/coach/wcl/fights").at(0).target, "/v1/coach/wcl/fights?reportCode=a%2Db%2Fc");
  // The question keeps its outer spaces, so the request does not trim it.
  EXPECT_EQ(qm::json::parse_value(routes.received("/v1/coach/ask").at(0).body).value(),
            qm::json::parse_value(R"({"guildSlug":")" + GUILD + R"(","text":" Why did we wipe? "})").value());
  EXPECT_EQ(routes.received("/v1/coach/clear").at(0).method, "POST");
}

TEST_F(CoachRequests, ReadsTheServicesPages) {
  sign_in();
  routes.set_answer(
      "/v1/coach/findings", 200,
      R"({"findings":[{"id":"f1","title":"Wipe","createdAt":7,"frame":{"v":3,"kind":"coach-ui-frame"},"extra":1}]})");
  auto page = coach_list_findings_request(store, GUILD, std::nullopt);
  ASSERT_TRUE(page) << page.error();
  // Writing the page back shows the whole reading at once: absent fields get their defaults,
  // "extra" is gone, and the frame's keys come out sorted.
  EXPECT_EQ(qm::json::encode(*page),
            R"({"findings":[{"id":"f1","guildSlug":"","severity":"","title":"Wipe","body":"","citations":[],)"
            R"("createdAt":7,"frame":{"kind":"coach-ui-frame","v":3}}]})");

  routes.set_answer("/v1/coach/wcl/fights", 200, R"({"reportCode":"ab","fights":[{"id":3,"kill":true}]})");
  auto fights = coach_list_report_fights_request(store, "ab");
  ASSERT_TRUE(fights) << fights.error();
  EXPECT_EQ(fights->fights.at(0).id, 3);
  EXPECT_TRUE(fights->fights.at(0).kill);
}

TEST_F(CoachRequests, AKeyGivenTwiceFailsTheWholeAnswer) {
  sign_in();
  // Each read function makes its call and returns only the error text, which lets requests with
  // different record types share one table. The repeated key sits at the top level in some bodies
  // and inside a list element in others, and once has another key in between.
  const struct {
    const char* path;
    const char* body;
    std::function<std::string()> read;
    const char* key;
  } cases[] = {
      {"/v1/coach/sessions", R"({"guildSlug":"a","startedAt":1,"guildSlug":"b"})",
       [&] { return coach_start_session_request(store, GUILD).error(); }, "guildSlug"},
      {"/v1/coach/ask", R"({"ok":true,"askId":"a","askId":"b"})",
       [&] { return coach_ask_request(store, GUILD, "q").error(); }, "askId"},
      {"/v1/coach/findings", R"({"findings":[{"title":"a","title":"b"}]})",
       [&] { return coach_list_findings_request(store, GUILD, std::nullopt).error(); }, "title"},
      {"/v1/coach/activity", R"({"activity":[],"activity":[]})",
       [&] { return coach_list_activity_request(store, GUILD, std::nullopt).error(); }, "activity"},
      {"/v1/coach/dossiers", R"({"observations":[{"body":"a","body":"b"}]})",
       [&] { return coach_list_dossiers_request(store, GUILD, 8).error(); }, "body"},
      {"/v1/coach/guild/reports", R"({"reports":[{"code":"a","title":"t","code":"b"}]})",
       [&] { return coach_list_guild_reports_request(store, GUILD, std::nullopt).error(); }, "code"},
      {"/v1/coach/wcl/fights", R"({"fights":[{"kill":true,"kill":false}]})",
       [&] { return coach_list_report_fights_request(store, "ab").error(); }, "kill"},
  };
  for (const auto& c : cases) {
    // The answer has to be in place before read runs, since that is what sends the request.
    routes.set_answer(c.path, 200, c.body);
    const std::string error = c.read();
    // The error starts with the reader's own words, with no "coach server returned" in front,
    // because the status was 200. What follows the key's name is left open.
    EXPECT_TRUE(error.starts_with("duplicate field `" + std::string(c.key) + "`")) << c.path << ": " << error;
  }
}

TEST_F(CoachRequests, EmptyAnswersSucceedOnlyWhereNoRecordIsRead) {
  sign_in();
  routes.set_answer("/v1/coach/sessions/" + GUILD, 204, "");
  routes.set_answer("/v1/coach/clear", 204, "");
  routes.set_answer("/v1/coach/sessions", 200, "");
  routes.set_answer("/v1/coach/ask", 200, "");
  EXPECT_EQ(coach_stop_session_request(store, GUILD), std::nullopt);
  EXPECT_EQ(coach_clear_request(store, GUILD), std::nullopt);
  // An empty body is read as JSON null. Stop and clear discard that value and succeed, but a
  // record can't be made from it, so the same empty answer fails here even with status 200.
  EXPECT_EQ(coach_start_session_request(store, GUILD).error(), "invalid type: null, expected struct CoachSessionInfo");
  EXPECT_EQ(coach_ask_request(store, GUILD, "q").error(), "invalid type: null, expected struct CoachAskAccepted");

  // A 2xx answer that is not JSON fails everywhere, also where the answer is discarded.
  routes.set_answer("/v1/coach/sessions/" + GUILD, 200, "OK");
  routes.set_answer("/v1/coach/clear", 200, "OK");
  // A value here is a failure text, so this expects the call to fail.
  EXPECT_TRUE(coach_stop_session_request(store, GUILD).has_value());
  EXPECT_TRUE(coach_clear_request(store, GUILD).has_value());
  routes.set_answer("/v1/coach/activity", 200, R"({"activity":[{"isError":"no"}]})");
  EXPECT_NE(coach_list_activity_request(store, GUILD, std::nullopt).error().find("invalid type"), std::string::npos);
}

TEST_F(CoachRequests, AnAnswerOutside2xxGivesTheStatusWithItsPhraseAndTheTrimmedBody) {
  sign_in();
  struct Case {
    int status;
    std::string body;
    std::string expected;
  };
  // The body is trimmed but otherwise quoted as it came, JSON included. With an empty body the
  // text still ends in a colon and a space. A status without a known phrase gets a placeholder,
  // and a 302 is reported like other failures and not followed.
  for (const Case& c : std::vector<Case>{
           {500, "  boom \n", "coach server returned 500 Internal Server Error: boom"},
           {404, "", "coach server returned 404 Not Found: "},
           {403, R"({"error":"officers only"})", R"(coach server returned 403 Forbidden: {"error":"officers only"})"},
           {599, "odd", "coach server returned 599 <unknown status code>: odd"},
           {302, "", "coach server returned 302 Found: "},
       }) {
    routes.set_answer("/v1/coach/dossiers", c.status, c.body);
    EXPECT_EQ(coach_list_dossiers_request(store, GUILD, 8).error(), c.expected) << c.status;
  }
}

TEST_F(CoachRequests, RefusesOtherMethodsAndReportsAnUnreachableService) {
  sign_in();
  // Method names are matched exactly, so lower-case "get" is refused too. A session is stored, so
  // the missing one can't be the cause, and the empty record below shows that nothing was sent.
  EXPECT_EQ(coach_request(store, "get", "/v1/coach/findings").error(), "unsupported coach method: get");
  EXPECT_EQ(coach_request(store, "PATCH", "/v1/coach/findings").error(), "unsupported coach method: PATCH");
  EXPECT_TRUE(routes.received("/v1/coach/findings").empty());
  // With the service stopped, the request gets no status at all, so the error comes from the
  // connection and has a different start from the ones for refused answers.
  service.stop();
  const auto unreachable = coach_list_findings_request(store, GUILD, std::nullopt);
  ASSERT_FALSE(unreachable);
  EXPECT_TRUE(unreachable.error().starts_with("error sending request")) << unreachable.error();
}

}  // namespace
