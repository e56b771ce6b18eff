// The command surface against a web service that has stopped answering: the commands that wait
// on it hold back only the commands of their own lane, and the local ones answer meanwhile.
#include "app/command_answers.hpp"
#include "fake-service/stalled_service.hpp"
#include "support/command_harness.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>

namespace {

using namespace std::chrono_literals;
using qm::CommandAnswer;

// Runs the real commands with their server addresses pointing at a service that accepts
// connections and holds back its answers until release() is called. A test starts the waiting
// commands, checks what still answers, then releases the service and collects the rest.
class CommandLanes : public ::testing::Test {
 protected:
  CommandLanes() {
    harness.env.set("QUILLMARROW_SERVER_URL", stalled.base_url())
        .set("QUILLMARROW_TOOLKIT_URL", std::nullopt)
        .set("QUILLMARROW_APP_UPDATE_URL", stalled.base_url() + "/v1/app/release.json");
  }
  ~CommandLanes() override {
    stalled.release();  // the waiting commands fail at once, so the dispatcher can stop
    harness.stop();
  }

  std::future<CommandAnswer> call_async(const std::string& name, const std::string& arguments = "{}") {
    return harness.call_async(name, arguments);
  }
  // A zero wait only polls, so checking a command that should still be waiting costs no time.
  static bool answered(std::future<CommandAnswer>& answer) { return answer.wait_for(0s) == std::future_status::ready; }
  // Ten seconds is the limit for a failing run; the wait returns as soon as the answer is there.
  static bool answered_soon(std::future<CommandAnswer>& answer) {
    return answer.wait_for(10s) == std::future_status::ready;
  }
  // ASSERT_EQ needs a function that returns void, and on failure it leaves this helper, not the
  // test that called it.
  void sign_in() { ASSERT_EQ(harness.quiet.credentials.write({"Quillmarrow", "server-session"}, "tok"), std::nullopt); }

  // Declared before the harness so that it is destroyed after it: commands may hold connections to
  // it until the harness is gone.
  fake_service::StalledService stalled;
  test_support::CommandHarness harness;
  // Bound to a member of harness, so it has to be declared after it.
  const test_support::TempDir& home = harness.home;
};

TEST_F(CommandLanes, LocalCommandsAnswerWhileTheServerSyncUpdateCheckAndManifestAddressHang) {
  auto sync = call_async("sync_toolkit");
  auto update = call_async("check_app_update");
  auto manifest_from_address = call_async("load_manifest", R"({"location":")" + stalled.base_url() + R"(/m.json"})");
  // Without this wait the local commands below could answer before the three had reached the
  // server, and the test would prove nothing.
  ASSERT_TRUE(stalled.wait_for_connections(3)) << "all three are waiting on the server";
  auto manifest_save = call_async("save_manifest", R"({"path":")" + (home.path() / "saved.json").string() +
                                                       R"(","manifest":{"schemaVersion":1,"name":"G","packages":[]}})");

  // The viewer belongs among the local commands here because nobody has signed in; the next test
  // signs in first, and there the same command waits on the server.
  for (const char* name :
       {"list_backups", "create_default_manifest", "validate_manifest", "list_presets", "list_preset_backups",
        "scout_load_config", "auth_viewer", "normalize_wow_path", "coach_stop_event_streams"}) {
    // Two of the commands need arguments of their own; the others take an empty object.
    const std::string arguments = std::string(name) == "validate_manifest" ? R"({"manifest":{"packages":[]}})"
                                  : std::string(name) == "normalize_wow_path"
                                      ? R"({"path":")" + home.path().string() + R"("})"
                                      : "{}";
    auto local = call_async(name, arguments);
    EXPECT_TRUE(answered_soon(local)) << name << " waited behind the network";
  }
  EXPECT_FALSE(answered(sync));
  EXPECT_FALSE(answered(update));
  EXPECT_FALSE(answered(manifest_from_address));
  EXPECT_FALSE(answered(manifest_save)) << "a save waits for the load of the same catalogue before it";

  // From here on the test asks that the waiting commands end, not that they succeed, except for
  // the save, whose work does not depend on the server.
  stalled.release();
  ASSERT_TRUE(answered_soon(sync));
  EXPECT_TRUE(answered_soon(update));
  EXPECT_TRUE(answered_soon(manifest_from_address));
  ASSERT_TRUE(answered_soon(manifest_save));
  EXPECT_TRUE(manifest_save.get().success);
}

TEST_F(CommandLanes, TheSessionAndCoachCommandsWaitingOnTheServerHoldNoLocalCommand) {
  sign_in();
  auto viewer = call_async("auth_viewer");
  auto coach_start = call_async("coach_start_session", R"({"guildSlug":"eu/realm/guild"})");
  auto findings = call_async("coach_list_findings", R"({"guildSlug":"eu/realm/guild"})");
  auto activity = call_async("coach_list_activity", R"({"guildSlug":"eu/realm/guild"})");
  // Viewer, start, findings and activity each hold a connection at the same time, so none of these
  // four waits behind another.
  ASSERT_TRUE(stalled.wait_for_connections(4));
  auto coach_stop = call_async("coach_stop_session", R"({"guildSlug":"eu/realm/guild"})");

  for (const char* name :
       {"list_backups", "scout_load_config", "create_default_manifest", "coach_stop_event_streams"}) {
    auto local = call_async(name);
    EXPECT_TRUE(answered_soon(local)) << name << " waited behind the network";
  }
  EXPECT_FALSE(answered(viewer));
  EXPECT_FALSE(answered(coach_start));
  EXPECT_FALSE(answered(coach_stop)) << "stopping the coach waits for its start";
  // A stop sent too early would show up as a fifth connection.
  EXPECT_EQ(stalled.accepted(), 4) << "the stop has not been sent before the start ended";

  stalled.release();
  for (auto* answer : {&viewer, &coach_start, &findings, &activity, &coach_stop}) EXPECT_TRUE(answered_soon(*answer));
}

TEST_F(CommandLanes, LanesRunBesideEachOtherAndInOrderWithinThemselves) {
  // A toolkit-lane command that finishes only once a local command has run beside it.
  std::latch local_ran(1);
  // Needs no lock: the two bodies that write to it share a lane, and the test reads it after both
  // have answered.
  std::vector<int> order;
  qm::CommandTable lanes;
  lanes.add<qm::NoArguments, qm::NullAnswer>("waits_for_local", qm::CommandLane::toolkit,
                                             [&](const qm::NoArguments&, qm::CommandContext&) {
                                               local_ran.wait();
                                               order.push_back(1);
                                               return nullptr;
                                             });
  lanes.add<qm::NoArguments, qm::NullAnswer>("after_it", qm::CommandLane::toolkit,
                                             [&](const qm::NoArguments&, qm::CommandContext&) {
                                               order.push_back(2);
                                               return nullptr;
                                             });
  // Names no lane, unlike the two above. If it shared theirs, it would queue behind
  // waits_for_local, which waits for this very command, and neither would end.
  lanes.add<qm::NoArguments, qm::NullAnswer>("local", qm::CommandMode::lane,
                                             [&](const qm::NoArguments&, qm::CommandContext&) {
                                               local_ran.count_down();
                                               return nullptr;
                                             });
  // Created after the latch and the vector, which the command bodies capture by reference, so it
  // is destroyed before them.
  test_support::CommandHarness over_lanes{{.table = std::move(lanes)}};
  auto first = over_lanes.call_async("waits_for_local");
  auto second = over_lanes.call_async("after_it");
  // Called last but has to finish first, as it opens the latch that holds the first command.
  auto local = over_lanes.call_async("local");
  ASSERT_TRUE(answered_soon(local));
  ASSERT_TRUE(answered_soon(first));
  ASSERT_TRUE(answered_soon(second));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
