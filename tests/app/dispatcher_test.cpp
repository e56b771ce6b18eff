/*
 * Drives the command dispatcher through small test commands: a test adds commands to a table,
 * sends a name with JSON arguments, and reads the success flag and body that come back through a
 * future. The cases follow a call from the name lookup through the reading of arguments to the
 * body, and on to faults and shutdown. Commands run either in a lane, one after another, or in the
 * pool, side by side, and several tests use latches or promises to force the timing they need. Two
 * tests look beyond the test commands, at the real command table and at the lock around the
 * session state.
 */
#include "app/command_answers.hpp"
#include "app/command_dispatcher.hpp"
#include "app/commands/command_registry.hpp"
#include "support/quiet_services.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <latch>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dispatcher_tests {

// Every kind of argument a command reads.
struct EchoArgs {
  // The one field that is not optional, which makes its key required; the layout below ties each
  // field to its key.
  std::string path;
  std::optional<std::string> retail_path;
  std::optional<std::uint32_t> limit;
  std::optional<std::int64_t> since_ms;
  std::optional<std::vector<std::string>> excluded_package_ids;
  std::optional<bool> audio_cues_enabled;
};

// Carries the call's number, so a command body can record the order in which calls arrive.
struct NumberArgs {
  std::optional<std::int64_t> n;
};

}  // namespace dispatcher_tests

// Maps JSON keys to the fields of EchoArgs. The order matters: when several arguments are
// unreadable, the first one listed here is reported, and the declared keys follow the same order.
template <>
struct qm::json::Layout<dispatcher_tests::EchoArgs> {
  using T = dispatcher_tests::EchoArgs;
  static constexpr std::string_view name = "EchoArgs";
  static constexpr auto fields = std::tuple{
      json::field("path", &T::path),
      json::field("retailPath", &T::retail_path),
      json::field("limit", &T::limit),
      json::field("sinceMs", &T::since_ms),
      json::field("excludedPackageIds", &T::excluded_package_ids),
      json::field("audioCuesEnabled", &T::audio_cues_enabled),
  };
};

template <>
struct qm::json::Layout<dispatcher_tests::NumberArgs> {
  static constexpr std::string_view name = "NumberArgs";
  static constexpr auto fields = std::tuple{json::field("n", &dispatcher_tests::NumberArgs::n)};
};

namespace {

using dispatcher_tests::EchoArgs;
using qm::CommandAnswer;
using qm::CommandContext;
using qm::CommandMode;
using qm::NoArguments;
using qm::NullAnswer;

// A dispatcher over a table of test commands, with a call that waits for its answer.
class DispatcherTest : public ::testing::Test {
 protected:
  // Sends one request and returns a future for its answer. Passing nullopt as arguments stands for
  // a call whose payload is raw bytes rather than JSON text.
  std::future<CommandAnswer> call_async(const std::string& name, std::optional<std::string> arguments = "{}") {
    // Shared with the answer callback, since the answer may arrive on another thread after this
    // function has returned.
    auto answer = std::make_shared<std::promise<CommandAnswer>>();
    auto future = answer->get_future();
    const bool handled =
        dispatcher().dispatch({name, std::move(arguments), [answer](CommandAnswer a) { answer->set_value(a); }});
    // A refused name gets its answer here, so that get() does not block on it. The refusal must
    // not also call the callback, because setting a promise twice throws.
    if (!handled) answer->set_value({false, "not handled"});
    return future;
  }
  CommandAnswer call(const std::string& name, std::optional<std::string> arguments = "{}") {
    return call_async(name, std::move(arguments)).get();
  }
  // Builds the dispatcher on first use, which lets a test fill the table beforehand. Commands are
  // therefore added before the first call.
  qm::CommandDispatcher& dispatcher() {
    if (!dispatcher_)
      dispatcher_ = std::make_unique<qm::CommandDispatcher>(table, CommandContext{state, run, services});
    return *dispatcher_;
  }

  test_support::QuietServices quiet;
  qm::AppServices& services = quiet.services;
  qm::AppState state;
  qm::RunState run;
  qm::CommandTable table;

 private:
  // Declared last so that it is destroyed first, while the table, state and services it was given
  // still exist.
  std::unique_ptr<qm::CommandDispatcher> dispatcher_;
};

// Echoes what it read, so a test sees exactly what reached the body.
std::string echo(const EchoArgs& args, CommandContext&) {
  return args.path + "|" + args.retail_path.value_or("<none>") + "|" +
         (args.limit ? std::to_string(*args.limit) : "<none>") + "|" +
         (args.since_ms ? std::to_string(*args.since_ms) : "<none>") + "|" +
         (args.excluded_package_ids ? std::to_string(args.excluded_package_ids->size()) : "<none>") + "|" +
         (args.audio_cues_enabled ? (*args.audio_cues_enabled ? "true" : "false") : "<none>");
}

TEST_F(DispatcherTest, MatchesNamesExactly) {
  table.add<NoArguments, NullAnswer>("scan", CommandMode::pool,
                                     [](const NoArguments&, CommandContext&) { return nullptr; });
  EXPECT_TRUE(call("scan").success);
  // Other letter case, a blank on either side and a shortened name all have to miss; the table
  // does no trimming and no prefix match.
  for (const char* name : {"Scan", "scan ", " scan", "sca", "plugin:dialog|open"}) {
    EXPECT_EQ(call(name).body, "not handled") << name;
  }
}

TEST_F(DispatcherTest, ReadsArgumentsByTheirRules) {
  table.add<EchoArgs, std::string>("echo", CommandMode::lane, echo);
  // A key set to null reads the same as a missing key, while an empty string or list stays a value
  // of its own. 4294967295 is the largest number a u32 holds, and unknown keys are skipped. The
  // expected bodies carry quotes because a string answer is itself JSON.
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
  // Shared by both commands below: one body run in either mode would turn it true.
  bool ran = false;
  for (auto mode : {CommandMode::lane, CommandMode::pool}) {
    const std::string name = mode == CommandMode::lane ? "echo_main" : "echo_pool";
    table.add<EchoArgs, std::string>(name.c_str(), mode, [&ran](const EchoArgs& args, CommandContext& context) {
      ran = true;
      return echo(args, context);
    });
  }
  // Each case names the key that is blamed and the reason. {"limit":-1} has two errors, a missing
  // path and a negative limit, and path is reported because it comes first in the layout.
  // 4294967296 is one above the u32 range.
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
      // Here {} is a placeholder for the command's name: for echo_main the first reason becomes
      // "command echo_main missing required key path".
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
  // Opens when twelve bodies have arrived. A pool with fewer threads would leave them all waiting,
  // so a regression here shows up as a hang, not as a failed check.
  std::latch all_running(calls);
  table.add<NoArguments, NullAnswer>("wait_for_all", CommandMode::pool, [&](const NoArguments&, CommandContext&) {
    all_running.arrive_and_wait();  // only finishes when every call runs at the same time
    return nullptr;
  });
  std::vector<std::future<CommandAnswer>> answers;
  for (int i = 0; i < calls; ++i) answers.push_back(call_async("wait_for_all"));
  // A command that returns nullptr answers with the JSON text null.
  for (auto& answer : answers) EXPECT_EQ(answer.get().body, "null");
}

TEST_F(DispatcherTest, RunsMainCommandsOneAtATimeInArrivalOrder) {
  // The vector and the overlap flag are plain variables on purpose: the lane runs one body at a
  // time, and the test reads them after every answer is in. The counter is atomic so that an
  // overlap would be counted reliably.
  std::vector<int> order;
  std::atomic<int> running{0};
  bool overlapped = false;
  table.add<dispatcher_tests::NumberArgs, NullAnswer>("record", CommandMode::lane,
                                                      [&](const dispatcher_tests::NumberArgs& args, CommandContext&) {
                                                        if (++running > 1) overlapped = true;
                                                        // Keeps each body busy for a moment, so that two
                                                        // running together would be likely to meet.
                                                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                                        // Reading n without a check is fine because each
                                                        // call below passes it.
                                                        order.push_back(static_cast<int>(*args.n));
                                                        --running;
                                                        return nullptr;
                                                      });
  std::vector<std::future<CommandAnswer>> answers;
  for (int i = 0; i < 20; ++i) answers.push_back(call_async("record", R"({"n":)" + std::to_string(i) + "}"));
  for (auto& answer : answers) answer.get();
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
  EXPECT_FALSE(overlapped);
}

TEST_F(DispatcherTest, TurnsFaultsIntoTextsOrFailureRecords) {
  // Throws a standard exception, whose message ends up quoted and escaped in the answer. The next
  // command throws an int, which has no message to show.
  table.add<NoArguments, NullAnswer>("fails", CommandMode::pool, [](const NoArguments&, CommandContext&) -> NullAnswer {
    throw std::runtime_error("disk \"D\" gone");
  });
  table.add<NoArguments, NullAnswer>("fails_silently", CommandMode::pool,
                                     [](const NoArguments&, CommandContext&) -> NullAnswer { throw 42; });
  // The last argument turns the fault text into an answer of the command's own type. The call then
  // counts as a success, and the page finds the failure inside the record.
  table.add<NoArguments, std::string>(
      "fails_into_record", CommandMode::pool,
      [](const NoArguments&, CommandContext&) -> std::string { throw std::runtime_error("boom"); },
      [](const std::string& fault) { return "record: " + fault; });

  const CommandAnswer loud = call("fails");
  EXPECT_FALSE(loud.success);
  // The task number changes from call to call, so just the beginning and the end of the text are
  // compared.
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

TEST_F(DispatcherTest, OnceStoppedTheRunningCommandFinishesAndTheQueuedOnesAnswerWithoutRunning) {
  std::promise<void> started;
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  std::atomic<int> bodies_run{0};
  // Occupies the lane until the test lets go, and reports through started that it is really
  // running.
  table.add<NoArguments, NullAnswer>("blocks", CommandMode::lane, [&](const NoArguments&, CommandContext&) {
    started.set_value();
    released.wait();
    ++bodies_run;
    return nullptr;
  });
  table.add<NoArguments, NullAnswer>("queued", CommandMode::lane, [&](const NoArguments&, CommandContext&) {
    ++bodies_run;
    return nullptr;
  });
  table.add<NoArguments, std::string>(
      "queued_with_record", CommandMode::lane,
      [&](const NoArguments&, CommandContext&) { return ++bodies_run, std::string("ran"); },
      [](const std::string& fault) { return "record: " + fault; });

  auto running = call_async("blocks");
  // Without this wait, stop() could come before the first command had begun, and that one would be
  // turned away like the queued ones.
  started.get_future().wait();
  auto queued = call_async("queued");
  auto with_record = call_async("queued_with_record");
  // Has to return while the first command is still blocked: the release comes on the next line,
  // from this same thread, so a stop() that waited for running commands would deadlock.
  dispatcher().stop();
  release.set_value();

  EXPECT_EQ(running.get().body, "null");
  const CommandAnswer plain = queued.get();
  EXPECT_FALSE(plain.success);
  // A queued command without a fault record fails with the plain text; the one with a record wraps
  // the same text and answers as a success.
  EXPECT_EQ(plain.body, "Quillmarrow is closing");
  const CommandAnswer record = with_record.get();
  EXPECT_TRUE(record.success);
  EXPECT_EQ(record.body, R"("record: Quillmarrow is closing")");
  // The one counted run is the blocking command; both queued bodies were skipped.
  EXPECT_EQ(bodies_run.load(), 1);
}

// The commands that report every failure inside their record answer that record when their job
// faults, with the fault as its failure; every other command answers the fault text.
TEST(CommandTableFaults, OnlyTheRecordCommandsAnswerAFaultAsTheirRecord) {
  const qm::CommandTable commands = qm::build_command_table();
  // Pieces of the JSON each command must answer, searched for inside the body. Those without outer
  // braces leave room for further fields in the record.
  const std::map<std::string, std::string> fault_records{
      {"install_package", R"("success":false,"message":"task 7 panicked","backupCount":0)"},
      {"install_where", R"("success":false,"message":"task 7 panicked","backupCount":0)"},
      {"update_qmw_addons", R"("success":false,"message":"task 7 panicked","backupCount":0)"},
      {"remove_retired_item", R"({"success":false,"message":"task 7 panicked","backupCount":0})"},
      {"check_qmw_addon_updates", R"("warnings":["task 7 panicked"])"},
      {"apply_mplus_trash_saved_variables",
       R"({"success":false,"message":"task 7 panicked","accounts":0,"filesWritten":0,"backups":0,"source":""})"},
  };
  for (const auto& [name, definition] : commands) {
    SCOPED_TRACE(name);
    const auto record = fault_records.find(name);
    if (record == fault_records.end()) {
      // A command missing from the map must have no fault handler, so giving one to a new command
      // means adding its record above.
      EXPECT_FALSE(definition.answer_fault);
      continue;
    }
    ASSERT_TRUE(definition.answer_fault);
    const CommandAnswer answer = definition.answer_fault("task 7 panicked");
    EXPECT_TRUE(answer.success);
    EXPECT_NE(answer.body.find(record->second), std::string::npos) << answer.body;
  }
}

// The keys a command declares, for the page's contract, are its argument record's fields in order,
// each optional that the record holds as optional.
TEST_F(DispatcherTest, DeclaresTheKeysOfItsArgumentRecord) {
  table.add<EchoArgs, std::string>("echo", CommandMode::lane, echo);
  table.add<NoArguments, NullAnswer>("none", CommandMode::pool,
                                     [](const NoArguments&, CommandContext&) { return nullptr; });
  // The flag says whether the key is required: true for path, a plain string, and false for the
  // optional fields.
  const std::vector<qm::ArgumentKey> echo_keys{
      {"path", true},     {"retailPath", false},         {"limit", false},
      {"sinceMs", false}, {"excludedPackageIds", false}, {"audioCuesEnabled", false}};
  EXPECT_EQ(table.find("echo")->arguments, echo_keys);
  EXPECT_TRUE(table.find("none")->arguments.empty());
}

TEST_F(DispatcherTest, CancelSignInAndStopStreamsRaiseTheFlagsOfTheirStateAndAnswerNull) {
  qm::register_session_commands(table);
  qm::register_coach_commands(table);
  // Read before the stop command runs, because the check is that the counter moves on by one,
  // whatever it started from.
  const auto generation = run.coach_streams.load();
  // This command takes no notice of the key it is sent, and the call still succeeds.
  EXPECT_EQ(call("auth_cancel_sign_in", R"({"retailPath":"ignored"})").body, "null");
  EXPECT_TRUE(run.sign_in_cancel.load());
  EXPECT_EQ(call("coach_stop_event_streams").body, "null");
  EXPECT_EQ(run.coach_streams.load(), generation + 1);
}

TEST(AppState, AFaultInsideTheLockPoisonsEveryLaterAccess) {
  qm::AppState state;
  EXPECT_EQ(state.with_session([](qm::SessionState&) { return 1; }), 1);
  // The exception reaches the caller unchanged, but from then on the session counts as poisoned,
  // since the change it interrupted may be half done.
  EXPECT_THROW(state.with_session([](qm::SessionState&) -> int { throw std::runtime_error("inside"); }),
               std::runtime_error);
  // Caught by hand because the message matters: a runtime_error also came out of the call before,
  // with the text "inside".
  try {
    state.with_session([](qm::SessionState&) { return 0; });
    FAIL() << "the lock should be poisoned";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "session lock poisoned");
  }
}

}  // namespace
