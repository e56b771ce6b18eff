// The coach commands through the real command table and dispatcher, against the fake service on
// loopback: argument keys, where each runs, the answers, the live streams and the export.
#include "coach_fixture.hpp"
#include "support/command_harness.hpp"
#include "support/temp_dir.hpp"

namespace {

using coach_tests::CoachServiceTest;
using coach_tests::ENCODED_GUILD;
using coach_tests::GUILD;
using coach_tests::PageEvent;
using coach_tests::RecordingEvents;
using qm::CommandAnswer;
using qm::CommandMode;
using Stream = fake_service::CoachRoutes::Stream;

// Each test sends a command by name with JSON text, then checks the answer and, where it matters,
// what reached the fake service. Sign-in is left to the single test, because some need it absent.
class CoachCommands : public CoachServiceTest {
 protected:
  // The arguments stay raw JSON text so that tests can send wrong types and leave keys out. In the
  // answer, `body` holds JSON on success and a plain message on failure.
  CommandAnswer call(const std::string& name, const std::string& arguments) { return harness.call(name, arguments); }

  // Declared before the harness, which is given its address: members are destroyed in reverse
  // order, so the recorder outlives the harness that reports to it.
  RecordingEvents events;
  // The coach fixture gave the app the service's address.
  test_support::CommandHarness harness{{.events = &events, .credentials = &store, .own_home = false}};
  // Refers into the harness, so it has to be declared after it.
  const qm::CommandTable& table = harness.table;
};

// The slug is pasted in without JSON escaping, so it must hold no quote or backslash.
const std::string GUILD_ARGS = R"({"guildSlug":")" + GUILD + "\"}";

// A command, the mode the table should give it, and arguments that are valid for it, so that a
// refusal can only come from the missing sign-in.
struct Command {
  std::string name;
  CommandMode mode;
  std::string arguments;
};

// Uses GUILD_ARGS, so it has to stay below it: globals in one source file are initialised from top
// to bottom. The export is not listed because it works without a sign-in.
const std::vector<Command> SERVICE_COMMANDS = {
    {"coach_start_session", CommandMode::lane, GUILD_ARGS},
    {"coach_stop_session", CommandMode::lane, GUILD_ARGS},
    {"coach_ask", CommandMode::pool, R"({"guildSlug":"g","text":"why?"})"},
    {"coach_clear", CommandMode::pool, GUILD_ARGS},
    {"coach_list_findings", CommandMode::pool, GUILD_ARGS},
    {"coach_list_activity", CommandMode::pool, GUILD_ARGS},
    {"coach_list_dossiers", CommandMode::pool, GUILD_ARGS},
    {"coach_list_guild_reports", CommandMode::pool, GUILD_ARGS},
    {"coach_list_report_fights", CommandMode::pool, R"({"reportCode":"ab"})"},
    {"coach_start_event_streams", CommandMode::lane, GUILD_ARGS},
};

TEST_F(CoachCommands, EveryServiceCommandNeedsASignIn) {
  for (const Command& command : SERVICE_COMMANDS) {
    // Has to be an ASSERT, since the next line dereferences the entry found.
    ASSERT_NE(table.find(command.name), nullptr) << command.name;
    EXPECT_EQ(table.find(command.name)->place.mode, command.mode) << command.name;
    const CommandAnswer answer = call(command.name, command.arguments);
    EXPECT_FALSE(answer.success) << command.name;
    EXPECT_EQ(answer.body, "Not signed in. Sign in with Discord to use Marshal 14.") << command.name;
  }
  EXPECT_EQ(table.find("coach_export_findings")->place.mode, CommandMode::lane);
  // Starting and stopping the coach keep their order in a lane of their own.
  for (const char* name : {"coach_start_session", "coach_stop_session"})
    EXPECT_EQ(table.find(name)->place.lane, qm::CommandLane::coach_session) << name;
  EXPECT_TRUE(routes.received("/v1/coach/sessions").empty());
}

// Signing in first rules out the missing sign-in as the reason for the refusal. The cases are a
// fraction for a whole number, a negative for an unsigned one, a missing key, and a wrong type
// nested inside a list.
TEST_F(CoachCommands, BadArgumentsStopTheCommandBeforeItsBody) {
  sign_in();
  struct Case {
    std::string name;
    std::string arguments;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{
           {"coach_list_findings", R"({"guildSlug":"g","sinceMs":1.5})",
            "invalid args `sinceMs` for command `coach_list_findings`: invalid type: floating point `1.5`"},
           {"coach_list_guild_reports", R"({"guildSlug":"g","limit":-1})",
            "invalid args `limit` for command `coach_list_guild_reports`: invalid value: integer `-1`, expected u32"},
           {"coach_ask", R"({"guildSlug":"g"})",
            "invalid args `text` for command `coach_ask`: command coach_ask missing required key text"},
           {"coach_export_findings", R"({"path":"/tmp/x.md","guildSlug":"g","findings":[{"title":1}]})",
            "invalid args `findings` for command `coach_export_findings`: invalid type: integer `1`"},
       }) {
    const CommandAnswer answer = call(c.name, c.arguments);
    EXPECT_FALSE(answer.success) << c.name;
    // Only the start is compared, because the message may go on after the expected part.
    EXPECT_TRUE(answer.body.starts_with(c.expected)) << answer.body;
  }
  EXPECT_TRUE(routes.received("/v1/coach/findings").empty());
  EXPECT_TRUE(routes.received("/v1/coach/guild/reports").empty());
}

// Answers are rebuilt from the records the app read, not passed through. Keys come out in a fixed
// order (the service sends startedAt first, the answer has guildSlug first), and absent fields are
// filled in: `accepted` becomes false, `title` "", `startTime` 0 and `zoneName` null. A confidence
// of 1 is written as 1.0.
TEST_F(CoachCommands, AnswerTheServicesRecordsAsCompactJson) {
  sign_in();
  routes.set_answer("/v1/coach/sessions", 200, R"({"startedAt":99,"guildSlug":"us/x"})");
  routes.set_answer("/v1/coach/ask", 200, R"({"ok":true,"askId":"q1"})");
  routes.set_answer("/v1/coach/guild/reports", 200, R"({"guildSlug":"us/x","reports":[{"code":"ab","zoneId":3}]})");
  routes.set_answer("/v1/coach/dossiers", 200, R"({"observations":[{"id":"o1","confidence":1}]})");

  struct Case {
    std::string name;
    std::string arguments;
    std::string answer;
  };
  for (
      const Case& c : std::vector<Case>{
          {"coach_start_session", GUILD_ARGS, R"({"guildSlug":"us/x","startedAt":99})"},
          {"coach_ask", R"({"guildSlug":"g","text":"why?"})", R"({"ok":true,"accepted":false,"askId":"q1"})"},
          {"coach_list_guild_reports", R"({"guildSlug":"g","limit":12})",
           R"({"guildSlug":"us/x","reports":[{"code":"ab","title":"","startTime":0,"endTime":0,"zoneId":3,"zoneName":null}]})"},
          {"coach_list_dossiers", R"({"guildSlug":"g","limit":8})",
           R"({"observations":[{"id":"o1","guildSlug":"","subjectType":"","subjectKey":"","encounterId":null,"title":"",)"
           R"("body":"","sourceRefs":null,"visibility":"","confidence":1.0,"createdAt":"","updatedAt":""}]})"},
          {"coach_list_findings", R"({"guildSlug":"g","sinceMs":null})", R"({"findings":[]})"},
          {"coach_list_activity", R"({"guildSlug":"g","sinceMs":-5})", R"({"activity":[]})"},
          {"coach_list_report_fights", R"({"reportCode":"ab"})", R"({"reportCode":"ab","fights":[]})"},
          {"coach_clear", GUILD_ARGS, "null"},
          {"coach_stop_session", GUILD_ARGS, "null"},
      }) {
    const CommandAnswer answer = call(c.name, c.arguments);
    EXPECT_TRUE(answer.success) << c.name << ": " << answer.body;
    EXPECT_EQ(answer.body, c.answer) << c.name;
  }
  // A null `sinceMs` leaves `since` out of the query, while a negative number is passed on as it
  // is.
  EXPECT_EQ(routes.received("/v1/coach/findings").at(0).target, "/v1/coach/findings?guildSlug=g");
  EXPECT_EQ(routes.received("/v1/coach/activity").at(0).target, "/v1/coach/activity?guildSlug=g&since=-5");

  // The service's error text is trimmed before it goes into the message: " boom \n" ends up as
  // "boom".
  routes.set_answer("/v1/coach/clear", 500, " boom \n");
  EXPECT_EQ(call("coach_clear", GUILD_ARGS).body, "coach server returned 500 Internal Server Error: boom");
}

// The start command answers while its streams go on running, so the test waits for each effect in
// turn: both connections, then the event.
TEST_F(CoachCommands, StreamsRunOnThePoolUntilStoppedAndNeverHoldUpShutDown) {
  sign_in();
  const CommandAnswer started = call("coach_start_event_streams", GUILD_ARGS);
  ASSERT_TRUE(started.success) << started.body;
  EXPECT_EQ(started.body, "null");
  // The event below is pushed only once the streams are connected, so that there is a listener to
  // receive it.
  ASSERT_TRUE(routes.wait_for_connections(Stream::findings, 1));
  ASSERT_TRUE(routes.wait_for_connections(Stream::activity, 1));
  EXPECT_EQ(routes.received("/v1/coach/findings/stream").at(0).target,
            "/v1/coach/findings/stream?guildSlug=" + ENCODED_GUILD);
  routes.push_event(Stream::findings, R"({"id":"live","guildSlug":")" + GUILD + "\"}");
  ASSERT_TRUE(events.wait_for(1));
  // The event carries only the keys the service sent, though in another order; absent fields are
  // not filled in as they are in the list answers.
  EXPECT_EQ(events.events().at(0), (PageEvent{"coach://finding", R"({"guildSlug":")" + GUILD + R"(","id":"live"})"}));

  // The streams are told to stop first, because the harness's stop waits for their jobs to end.
  EXPECT_EQ(call("coach_stop_event_streams", "{}").body, "null");
  harness.stop();  // waits for the pool's jobs, the streams included
  // Still one request: the findings stream did not connect again after it was stopped.
  EXPECT_EQ(routes.received("/v1/coach/findings/stream").size(), 1u);
}

// Runs without signing in, as the findings come from the caller and not from the service.
TEST_F(CoachCommands, ExportWritesTheFindingsTheCallerSent) {
  test_support::TempDir dir;
  // Nothing here creates "sub", so the export has to make the folder itself.
  const std::string path = (dir.path() / "sub" / "findings.md").string();
  CommandAnswer answer = call("coach_export_findings", R"({"path":")" + path + R"(","guildSlug":"g","findings":[]})");
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body, "There are no Marshal 14 findings to export.");

  answer = call("coach_export_findings",
                R"({"path":")" + path + R"(","guildSlug":"g","findings":[{"title":"Wipe"},{"title":"Kill"}]})");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_EQ(answer.body, "null");
  const std::string text = test_support::read_file(path);
  // Findings are numbered from 1 in the order they were sent, so "Wipe" has to come before "Kill".
  EXPECT_LT(text.find("## 1. Wipe"), text.find("## 2. Kill"));
  EXPECT_NE(text.find("- Findings: `2`"), std::string::npos);
}

}  // namespace
