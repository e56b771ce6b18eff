// The raid sign-up commands against the fake guild service on loopback: the roster with and
// without a session, the officer actions, the percent-encoded ids, and every failure text.
#include "json/codec.hpp"
#include "support/guild_service_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using Endpoint = fake_service::RaidSignupRoutes::Endpoint;

class RaidSignupCommands : public test_support::GuildServiceTest {};

TEST_F(RaidSignupCommands, RosterIsPublicAndOfficerActionsNeedASession) {
  qm::CommandAnswer answer = call("raid_signups");
  ASSERT_TRUE(answer.success) << answer.body;
  // The flag is the last key of the answer, so checking the end of the text is enough, whatever
  // the roster holds.
  EXPECT_TRUE(answer.body.ends_with(R"("officer":false})")) << answer.body;
  const auto anonymous = signup_routes.received("/v1/raid-signups");
  ASSERT_EQ(anonymous.size(), 1u);
  EXPECT_EQ(anonymous[0].cookie, "");
  EXPECT_EQ(anonymous[0].user_agent, "Quillmarrow/0.1");

  // Taken after the roster request and before the two officer calls, so that one comparison covers
  // both of them.
  const std::size_t before = signup_routes.request_count();
  answer = call("raid_signup_delete", R"({"id":"signup-1"})");
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body, "Sign in with Discord as an officer to delete signups.");
  answer = call("raid_signup_mark_attendance", R"({"id":"signup-1","attendance":"present"})");
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body, "Sign in with Discord as an officer to mark attendance.");
  EXPECT_EQ(signup_routes.request_count(), before) << "nothing is sent without a session";

  // From here on requests carry the session token as a cookie. The same roster command now answers
  // with the officer flag set.
  sign_in("token-7");
  answer = call("raid_signups");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_TRUE(answer.body.ends_with(R"("officer":true})"));
  // The anonymous request is still in the recorded list, so the signed-in one is its last element.
  EXPECT_EQ(signup_routes.received("/v1/raid-signups").back().cookie, "qmw_session=token-7");
}

TEST_F(RaidSignupCommands, MarksAttendanceAndDeletesAsAnOfficer) {
  sign_in();
  qm::CommandAnswer answer = call("raid_signup_mark_attendance", R"({"id":"signup-2","attendance":"benched"})");
  ASSERT_TRUE(answer.success) << answer.body;
  // The command answers with the bare record, although the service wraps it in a `signup` field;
  // the conversion happens between the two.
  const auto updated = qm::json::decode<qm::raid_signups::RaidSignup>(answer.body);
  ASSERT_TRUE(updated) << answer.body;
  EXPECT_EQ(updated->id, "signup-2");
  EXPECT_EQ(updated->attendance, "benched") << "the mark is sent unchanged";
  // The fake service records the path as it was sent, so the hyphen of "signup-2" has to be looked
  // up as %2D.
  const auto sent = signup_routes.received("/v1/raid-signups/signup%2D2/attendance");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"attendance":"benched"})");

  answer = call("raid_signup_delete", R"({"id":"signup-1"})");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_EQ(answer.body, "null");
  // The fake service removes the sign-up from its own roster, so the smaller count shows that the
  // request took effect and was not merely answered.
  EXPECT_EQ(signup_routes.roster().signups.size(), 2u);
  // The delete request has an empty body: the id travels in the path alone. If no such request
  // arrived, at(0) throws and the test fails.
  EXPECT_EQ(signup_routes.received("/v1/raid-signups/signup%2D1/delete").at(0).body, "");
}

TEST_F(RaidSignupCommands, EncodesEveryByteOfTheIdButLettersAndDigits) {
  sign_in();
  // A canned 204 makes the delete succeed for ids the roster does not hold, so only the encoding
  // is tested. It also shows that an answer with no content counts as success.
  signup_routes.set_answer(Endpoint::delete_signup, {204, ""});
  // The slash must become %2F or it would split the id into two path segments. The characters - _
  // . ~ are encoded too, although URLs allow them as they are. "é" is two bytes in UTF-8, C3 and
  // A9, and each byte is encoded on its own.
  const struct {
    std::string id;
    std::string target;
  } cases[] = {
      {"a b/c", "/v1/raid-signups/a%20b%2Fc/delete"},
      {"x-_.~9", "/v1/raid-signups/x%2D%5F%2E%7E9/delete"},
      {"é", "/v1/raid-signups/%C3%A9/delete"},
  };
  for (const auto& c : cases) {
    // The id goes through the JSON encoder and not into a hand-written string, so the argument
    // text stays valid whatever characters the id has.
    const std::string arguments = qm::json::encode(qm::json::Value(qm::json::Object{{"id", c.id}}));
    const qm::CommandAnswer answer = call("raid_signup_delete", arguments);
    EXPECT_TRUE(answer.success) << c.id << ": " << answer.body;
    EXPECT_EQ(signup_routes.received(c.target).size(), 1u) << c.target;
  }
}

TEST_F(RaidSignupCommands, AnswersOutside2xxBecomeTheActionsText) {
  sign_in();
  // The error text is the status, its reason phrase, the action and the body. The body is trimmed,
  // as " not an officer\n" shows, and an empty one leaves the text ending in ": ". A status
  // without a known phrase, 599 here, gets a placeholder. The byte FF is not valid UTF-8 and
  // becomes U+FFFD.
  const struct {
    Endpoint endpoint;
    std::string command;
    std::string arguments;
    fake_service::CannedAnswer canned;
    std::string error;
  } cases[] = {
      {Endpoint::delete_signup,
       "raid_signup_delete",
       R"({"id":"s"})",
       {403, " not an officer\n", "text/plain"},
       "Server returned 403 Forbidden when deleting signup: not an officer"},
      {Endpoint::delete_signup,
       "raid_signup_delete",
       R"({"id":"s"})",
       {404, R"({"error":"gone"})"},
       R"(Server returned 404 Not Found when deleting signup: {"error":"gone"})"},
      {Endpoint::roster,
       "raid_signups",
       "{}",
       {500, ""},
       "Server returned 500 Internal Server Error when loading raid signups: "},
      {Endpoint::attendance,
       "raid_signup_mark_attendance",
       R"({"id":"s","attendance":"present"})",
       {599, "odd"},
       "Server returned 599 <unknown status code> when marking attendance: odd"},
      {Endpoint::roster,
       "raid_signups",
       "{}",
       {502, "bad \xFF gateway"},
       "Server returned 502 Bad Gateway when loading raid signups: bad \uFFFD gateway"},
  };
  for (const auto& c : cases) {
    signup_routes.set_answer(c.endpoint, c.canned);
    const qm::CommandAnswer answer = call(c.command, c.arguments);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.body, c.error);
    // Takes the canned answer away again, so that no case depends on what an earlier one set for
    // the same endpoint.
    signup_routes.clear_answer(c.endpoint);
  }
}

TEST_F(RaidSignupCommands, A2xxThatIsNotTheRecordFailsWhole) {
  sign_in();
  signup_routes.set_answer(Endpoint::delete_signup, {200, "not json at all"});
  EXPECT_TRUE(call("raid_signup_delete", R"({"id":"s"})").success) << "a delete never reads the body";

  // Valid JSON with a 2xx status is still refused when a field is missing. raidKey is present, so
  // raidLabel is the one named.
  signup_routes.set_answer(Endpoint::roster, {200, R"({"raidKey":"rk"})"});
  qm::CommandAnswer answer = call("raid_signups");
  EXPECT_FALSE(answer.success);
  EXPECT_TRUE(answer.body.starts_with("error decoding response body")) << answer.body;
  EXPECT_NE(answer.body.find("missing field `raidLabel`"), std::string::npos) << answer.body;

  // The body is a JSON object but lacks the `signup` wrapper, so the command fails although the
  // service reported success.
  signup_routes.set_answer(Endpoint::attendance, {200, R"({"ok":true})"});
  answer = call("raid_signup_mark_attendance", R"({"id":"s","attendance":"present"})");
  EXPECT_FALSE(answer.success);
  EXPECT_NE(answer.body.find("missing field `signup`"), std::string::npos) << answer.body;
}

TEST_F(RaidSignupCommands, ArgumentsAndTransportFailures) {
  // No session exists yet, but the answer is about the missing argument: arguments are checked
  // before the sign-in is.
  qm::CommandAnswer answer = call("raid_signup_mark_attendance", R"({"id":"s"})");
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body,
            "invalid args `attendance` for command `raid_signup_mark_attendance`: command "
            "raid_signup_mark_attendance missing required key attendance");

  sign_in();
  // With the service stopped there is no status to report, so the text describes the request
  // itself and lacks the "Server returned" form.
  service.stop();
  answer = call("raid_signups");
  EXPECT_FALSE(answer.success);
  EXPECT_TRUE(answer.body.starts_with("error sending request")) << answer.body;
}

}  // namespace
