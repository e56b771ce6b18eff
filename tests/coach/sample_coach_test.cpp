// The sample program's coach through the real coach commands: a guild's lists hold findings in
// each form the page draws, a question streams its activity and its answer, which stays in the
// list, and clearing empties the findings.
#include "coach_fixture.hpp"
#include "support/command_harness.hpp"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

using coach_tests::CoachServiceTest;
using coach_tests::GUILD;
using coach_tests::RecordingEvents;
using nlohmann::json;
using Stream = fake_service::CoachRoutes::Stream;

// Runs the coach commands against the fake service filled with its sample data. The base class
// supplies the routes and the credential store, and each test begins signed in.
class SampleCoach : public CoachServiceTest {
 protected:
  SampleCoach() {
    routes.use_sample_data();
    sign_in();
  }

  // Parsing without exceptions turns an unreadable answer into a discarded value, so a bad body
  // shows up as failed checks and does not end the test by a throw.
  json call(const std::string& name, const json& arguments) {
    const qm::CommandAnswer answer = harness.call(name, arguments.dump());
    EXPECT_TRUE(answer.success) << name << ": " << answer.body;
    return json::parse(answer.body, nullptr, false);
  }
  // The page must hold "findings": reading a missing key of a constant JSON object is undefined.
  json titles(const json& page) {
    json seen = json::array();
    for (const json& finding : page["findings"]) seen.push_back(finding["title"]);
    return seen;
  }

  RecordingEvents events;
  // The harness is given the address of the events, so it is declared after them and destroyed
  // before them.
  test_support::CommandHarness harness{{.events = &events, .credentials = &store, .own_home = false}};
  const json guild = {{"guildSlug", GUILD}};
};

TEST_F(SampleCoach, ListsAGuildsFindingsInEachFormWithItsReportsAndFights) {
  const json findings = call("coach_list_findings", guild)["findings"];
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0]["canvas"]["kind"], "coach-ui-canvas");
  EXPECT_EQ(findings[1]["panel"]["kind"], "coach-ui");
  EXPECT_EQ(findings[2]["frame"]["kind"], "coach-ui-frame");
  EXPECT_EQ(call("coach_list_dossiers", {{"guildSlug", GUILD}, {"limit", 8}})["observations"].size(), 2u);
  EXPECT_FALSE(call("coach_list_activity", guild)["activity"].empty());

  const json reports = call("coach_list_guild_reports", {{"guildSlug", GUILD}, {"limit", 12}})["reports"];
  ASSERT_EQ(reports.size(), 2u);
  for (const json& report : reports) {
    const json fights = call("coach_list_report_fights", {{"reportCode", report["code"]}});
    EXPECT_EQ(fights["reportCode"], report["code"]);
    EXPECT_FALSE(fights["fights"].empty()) << report["code"];
  }
}

TEST_F(SampleCoach, AQuestionStreamsActivityAndAnAnswerThatTheListKeepsUntilCleared) {
  ASSERT_EQ(harness.call("coach_start_event_streams", guild.dump()).body, "null");
  // Both streams must be connected before the question is asked, or its first events could be sent
  // with nobody listening.
  ASSERT_TRUE(routes.wait_for_connections(Stream::findings, 1));
  ASSERT_TRUE(routes.wait_for_connections(Stream::activity, 1));
  const json before = titles(call("coach_list_findings", guild));

  const json accepted = call("coach_ask", {{"guildSlug", GUILD}, {"text", "[scope=this-pull] why?"}});
  // Three steps of activity and the answer, each on its own stream.
  ASSERT_TRUE(events.wait_for(4));
  std::vector<json> activity;
  std::vector<json> findings;
  // The two streams are independent, so their events may interleave in any order. Sorting them by
  // channel lets the counts below hold whatever the order.
  for (const auto& event : events.events()) {
    (event.channel == "coach://finding" ? findings : activity).push_back(json::parse(event.payload));
  }
  EXPECT_EQ(activity.size(), 3u);
  ASSERT_EQ(findings.size(), 1u);
  // The answer carries the id that the question was given when it was accepted, which ties the two
  // together. Its title leaves out the bracketed scope before the question.
  EXPECT_EQ(findings[0]["id"], accepted["askId"]);
  EXPECT_EQ(findings[0]["title"], "Answer: why?");
  EXPECT_EQ(findings[0]["frame"]["v"], 3);

  // The answer has to come last, behind the sample findings. The other guild starts from the same
  // sample titles, so its list must still equal the one taken before the question.
  json after = before;
  after.push_back("Answer: why?");
  EXPECT_EQ(titles(call("coach_list_findings", guild)), after);
  // Another guild's coach has not heard the question.
  EXPECT_EQ(titles(call("coach_list_findings", {{"guildSlug", "eu/draenor/other"}})), before);

  EXPECT_EQ(harness.call("coach_clear", guild.dump()).body, "null");
  EXPECT_EQ(call("coach_list_findings", guild)["findings"], json::array());
  EXPECT_EQ(harness.call("coach_stop_event_streams", "{}").body, "null");
}

}  // namespace
