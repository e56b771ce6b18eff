#include "app/command_answers.hpp"
#include "app/command_dispatcher.hpp"
#include "app/commands/command_registry.hpp"
#include "support/quiet_services.hpp"

#include <gtest/gtest.h>

#include <future>
#include <latch>

namespace {

using qm::CommandAnswer;
using qm::CommandArgs;
using qm::CommandContext;
using qm::CommandMode;

// A dispatcher over a table of test commands, with a call that waits for its answer.
class DispatcherTest : public ::testing::Test {
 protected:
  std::future<CommandAnswer> call_async(const std::string& name, std::optional<std::string> arguments = "{}") {
    auto answer = std::make_shared<std::promise<CommandAnswer>>();
    auto future = answer->get_future();
    const bool handled =
        dispatcher().dispatch({name, std::move(arguments), [answer](CommandAnswer a) { answer->set_value(a); }});
    if (!handled) answer->set_value({false, "not handled"});
    return future;
  }
  CommandAnswer call(const std::string& name, std::optional<std::string> arguments = "{}") {
    return call_async(name, std::move(arguments)).get();
  }
  qm::CommandDispatcher& dispatcher() {
    if (!dispatcher_) dispatcher_ = std::make_unique<qm::CommandDispatcher>(table, CommandContext{state, services});
    return *dispatcher_;
  }

  test_support::QuietServices quiet;
  qm::AppServices& services = quiet.services;
  qm::AppState state;
  qm::CommandTable table;

 private:
  std::unique_ptr<qm::CommandDispatcher> dispatcher_;
};

// The keys echo_arguments reads.
const qm::CommandSignature kEchoKeys{"path",     "retailPath?",         "limit?",
                                     "sinceMs?", "excludedPackageIds?", "audioCuesEnabled?"};

// Echoes what it read, so a test sees exactly what reached the body.
qm::CommandBody echo_arguments() {
  return [](const CommandArgs& args, CommandContext&) {
    auto path = args.required<std::string>("path");
    auto retail = args.optional<std::string>("retailPath");
    auto limit = args.optional<std::uint32_t>("limit");
    auto since = args.optional<std::int64_t>("sinceMs");
    auto excluded = args.optional<std::vector<std::string>>("excludedPackageIds");
    auto flag = args.optional<bool>("audioCuesEnabled");
    std::string seen = path + "|" + retail.value_or("<none>") + "|" + (limit ? std::to_string(*limit) : "<none>") +
                       "|" + (since ? std::to_string(*since) : "<none>") + "|" +
                       (excluded ? std::to_string(excluded->size()) : "<none>") + "|" +
                       (flag ? (*flag ? "true" : "false") : "<none>");
    return qm::answer_value(seen);
  };
}

TEST_F(DispatcherTest, MatchesNamesExactly) {
  table.add("scan", CommandMode::pool, {}, [](const CommandArgs&, CommandContext&) { return qm::answer_null(); });
  EXPECT_TRUE(call("scan").success);
  for (const char* name : {"Scan", "scan ", " scan", "sca", "plugin:dialog|open"}) {
    EXPECT_EQ(call(name).body, "not handled") << name;
  }
}

TEST_F(DispatcherTest, ReadsArgumentsByTheirRules) {
  table.add("echo", CommandMode::lane, kEchoKeys, echo_arguments());
  const struct {
    const char* arguments;
    const char* answer;
  } cases[] = {
      {R"({"path":"p"})", R"("p|<none>|<none>|<none>|<none>|<none>")"},
      {R"({"path":"","retailPath":null,"limit":null,"sinceMs":null,"excludedPackageIds":null})",
       R"("|<none>|<none>|<none>|<none>|<none>")"},
      {R"({"path":"p","retailPath":"","limit":4294967295,"sinceMs":-5,"excludedPackageIds":[],"audioCuesEnabled":false})",
       R"("p||4294967295|-5|0|false")"},
      {R"({"path":"p","unknownKey":[1,2],"retailPath":"C"})", R"("p|C|<none>|<none>|<none>|<none>")"},
  };
  for (const auto& c : cases) {
    const CommandAnswer answer = call("echo", c.arguments);
    EXPECT_TRUE(answer.success) << c.arguments << " -> " << answer.body;
    EXPECT_EQ(answer.body, c.answer) << c.arguments;
  }
}

TEST_F(DispatcherTest, RejectsTheFirstUnreadableArgumentBeforeTheBodyRuns) {
  bool ran = false;
  for (auto mode : {CommandMode::lane, CommandMode::pool}) {
    const std::string name = mode == CommandMode::lane ? "echo_main" : "echo_pool";
    table.add(name, mode, kEchoKeys, [&ran, body = echo_arguments()](const CommandArgs& args, CommandContext& context) {
      CommandAnswer answer = body(args, context);
      ran = true;
      return answer;
    });
  }
  const struct {
    std::optional<std::string> arguments;
    const char* key;
    const char* reason;
  } cases[] = {
      {"{}", "path", "command {} missing required key path"},
      {R"({"path":null})", "path", "invalid type: null, expected a string"},
      {R"({"path":5})", "path", "invalid type: integer `5`, expected a string"},
      {R"({"path":"p","limit":-1})", "limit", "invalid value: integer `-1`, expected u32"},
      {R"({"path":"p","limit":4294967296})", "limit", "invalid value: integer `4294967296`, expected u32"},
      {R"({"path":"p","limit":2.5})", "limit", "invalid type: floating point `2.5`, expected u32"},
      {R"({"path":"p","sinceMs":1.5})", "sinceMs", "invalid type: floating point `1.5`, expected i64"},
      {R"({"path":"p","excludedPackageIds":["a",3]})", "excludedPackageIds",
       "invalid type: integer `3`, expected a string"},
      {R"({"limit":-1})", "path", "command {} missing required key path"},
      {std::nullopt, "path", "command {} expected a value for key path but the IPC call used a bytes payload"},
  };
  for (const char* name : {"echo_main", "echo_pool"}) {
    for (const auto& c : cases) {
      std::string reason = c.reason;
      if (auto at = reason.find("{}"); at != std::string::npos) reason.replace(at, 2, name);
      const CommandAnswer answer = call(name, c.arguments);
      EXPECT_FALSE(answer.success);
      EXPECT_EQ(answer.body, "invalid args `" + std::string(c.key) + "` for command `" + name + "`: " + reason);
    }
  }
  EXPECT_FALSE(ran);
}

TEST_F(DispatcherTest, RunsManyPoolCommandsAtOnce) {
  constexpr int calls = 12;
  std::latch all_running(calls);
  table.add("wait_for_all", CommandMode::pool, {}, [&](const CommandArgs&, CommandContext&) {
    all_running.arrive_and_wait();  // only finishes when every call runs at the same time
    return qm::answer_null();
  });
  std::vector<std::future<CommandAnswer>> answers;
  for (int i = 0; i < calls; ++i) answers.push_back(call_async("wait_for_all"));
  for (auto& answer : answers) EXPECT_EQ(answer.get().body, "null");
}

TEST_F(DispatcherTest, RunsMainCommandsOneAtATimeInArrivalOrder) {
  std::vector<int> order;
  std::atomic<int> running{0};
  bool overlapped = false;
  table.add("record", CommandMode::lane, {"n?"}, [&](const CommandArgs& args, CommandContext&) {
    if (++running > 1) overlapped = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    order.push_back(static_cast<int>(*args.optional<std::int64_t>("n")));
    --running;
    return qm::answer_null();
  });
  std::vector<std::future<CommandAnswer>> answers;
  for (int i = 0; i < 20; ++i) answers.push_back(call_async("record", R"({"n":)" + std::to_string(i) + "}"));
  for (auto& answer : answers) answer.get();
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
  EXPECT_FALSE(overlapped);
}

TEST_F(DispatcherTest, TurnsFaultsIntoTextsOrFailureRecords) {
  table.add("fails", CommandMode::pool, {},
            [](const CommandArgs&, CommandContext&) -> CommandAnswer { throw std::runtime_error("disk \"D\" gone"); });
  table.add("fails_silently", CommandMode::pool, {},
            [](const CommandArgs&, CommandContext&) -> CommandAnswer { throw 42; });
  table.add(
      "fails_into_record", CommandMode::pool, {},
      [](const CommandArgs&, CommandContext&) -> CommandAnswer { throw std::runtime_error("boom"); },
      [](const std::string& fault) { return qm::answer_value("record: " + fault); });

  const CommandAnswer loud = call("fails");
  EXPECT_FALSE(loud.success);
  EXPECT_TRUE(loud.body.starts_with("task ")) << loud.body;
  EXPECT_TRUE(loud.body.ends_with(R"( panicked with message "disk \"D\" gone")")) << loud.body;

  const CommandAnswer quiet = call("fails_silently");
  EXPECT_FALSE(quiet.success);
  EXPECT_TRUE(quiet.body.ends_with(" panicked")) << quiet.body;

  const CommandAnswer record = call("fails_into_record");
  EXPECT_TRUE(record.success);
  EXPECT_TRUE(record.body.starts_with("\"record: task ")) << record.body;

  // Each call has its own task number.
  EXPECT_NE(call("fails").body, loud.body);
}

// A body that reads a key its entry does not declare, or not as declared, is a programming error:
// every call of the command faults and says which key.
TEST_F(DispatcherTest, ReadingAnArgumentOtherThanDeclaredFaultsEveryCall) {
  table.add("echo_undeclared", CommandMode::lane, {"path", "retailPath?"}, echo_arguments());
  table.add("echo_optional_path", CommandMode::lane, {"path?"}, echo_arguments());
  table.add("echo_required_retail", CommandMode::pool, {"path", "retailPath"}, echo_arguments());
  const struct {
    const char* name;
    const char* fault;
  } cases[] = {
      {"echo_undeclared",
       "command `echo_undeclared` reads the argument `limit`, which its table entry does not declare"},
      {"echo_optional_path",
       "command `echo_optional_path` reads the argument `path` as required, which its table entry declares optional"},
      {"echo_required_retail",
       "command `echo_required_retail` reads the argument `retailPath` as optional, which its "
       "table entry declares required"},
  };
  for (const auto& c : cases) {
    const CommandAnswer answer = call(c.name, R"({"path":"p","retailPath":"r"})");
    EXPECT_FALSE(answer.success) << c.name;
    EXPECT_TRUE(answer.body.starts_with("task ")) << answer.body;
    EXPECT_NE(answer.body.find(c.fault), std::string::npos) << answer.body;
  }
}

TEST_F(DispatcherTest, CancelSignInAndStopStreamsRaiseTheFlagsOfTheirStateAndAnswerNull) {
  qm::register_session_commands(table);
  qm::register_coach_commands(table);
  const auto generation = state.coach_stream_generation.load();
  EXPECT_EQ(call("auth_cancel_sign_in", R"({"retailPath":"ignored"})").body, "null");
  EXPECT_TRUE(state.sign_in_cancel_flag.load());
  EXPECT_EQ(call("coach_stop_event_streams").body, "null");
  EXPECT_EQ(state.coach_stream_generation.load(), generation + 1);
}

TEST(AppState, AFaultInsideTheLockPoisonsEveryLaterAccess) {
  qm::AppState state;
  EXPECT_EQ(state.with_session([](qm::SessionState&) { return 1; }), 1);
  EXPECT_THROW(state.with_session([](qm::SessionState&) -> int { throw std::runtime_error("inside"); }),
               std::runtime_error);
  try {
    state.with_session([](qm::SessionState&) { return 0; });
    FAIL() << "the lock should be poisoned";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "session lock poisoned");
  }
}

}  // namespace
