#include "lib/command_dispatcher.hpp"
#include "lib/commands/command_registry.hpp"
#include "mplus_trash_fixture.hpp"
#include "support/quiet_services.hpp"

#include <future>
#include <memory>

namespace mplus_trash_tests {
namespace {

class MplusTrashCommand : public MplusTrashHome {
protected:
  qm::CommandAnswer call(const std::string& arguments) {
    auto answer = std::make_shared<std::promise<qm::CommandAnswer>>();
    auto future = answer->get_future();
    const bool handled = dispatcher.dispatch({"apply_mplus_trash_saved_variables", arguments,
                                              [answer](qm::CommandAnswer a) { answer->set_value(std::move(a)); }});
    EXPECT_TRUE(handled);
    return handled ? future.get() : qm::CommandAnswer{false, "not handled"};
  }
  std::string retail_argument() const { return R"({"retailPath":")" + retail().string() + R"("})"; }

  void synced(std::vector<qm::MplusTrashSavedVariable> entries) {
    state.with_session([&](qm::SessionState& session) {
      session.toolkit.emplace();
      session.toolkit->mplus_trash_saved_variables = std::move(entries);
    });
  }

  test_support::QuietServices quiet;
  qm::AppServices services{quiet.events, quiet.opener, quiet.credentials, resources(), [] {}, quiet.processes};
  qm::AppState state;
  qm::CommandTable table = qm::build_command_table();
  qm::CommandDispatcher dispatcher{table, qm::CommandContext{state, services}};
};

TEST_F(MplusTrashCommand, WritesTheSessionsSyncedSetIntoTheGivenGameFolder) {
  add_account("ALPHA");
  synced({entry("core", "ExwindCore.lua", "-- synced\n")});

  const qm::CommandAnswer answer = call(retail_argument());

  EXPECT_TRUE(answer.success);
  EXPECT_EQ(answer.body,
            R"({"success":true,"message":"Wrote synced M+ trash SavedVariables to 1 account folder. Restart WoW to )"
            R"(load the new settings.","accounts":1,"filesWritten":1,"backups":0,"source":"synced"})");
  EXPECT_EQ(test_support::read_file(saved_variables("ALPHA") / "ExwindCore.lua"), "-- synced\n");
}

TEST_F(MplusTrashCommand, WithoutServerDataTheShippedSetIsWritten) {
  add_account("ALPHA");
  ship_bundled_set(resources());

  const qm::CommandAnswer answer = call(retail_argument());

  EXPECT_NE(answer.body.find(R"("filesWritten":2,"backups":0,"source":"bundled"})"), std::string::npos) << answer.body;
  EXPECT_TRUE(fs::exists(saved_variables("ALPHA") / "MythicDungeonCasts.lua"));
}

TEST_F(MplusTrashCommand, RefusesWhileTheGameRunsOrWithoutAGameFolder) {
  add_account("ALPHA");
  synced({entry("core", "ExwindCore.lua", "x")});
  const auto refusal = [](const std::string& message) {
    return R"({"success":false,"message":")" + message + R"(","accounts":0,"filesWritten":0,"backups":0,"source":""})";
  };

  quiet.processes.game_running = true;
  EXPECT_EQ(call(R"({"retailPath":"/no/such/folder"})").body,
            refusal("Close World of Warcraft before applying M+ trash setup. SavedVariables are only reliable while "
                    "the game is not running."));
  EXPECT_EQ(call(retail_argument()).body.find(R"("success":false)"), 1u);
  EXPECT_FALSE(fs::exists(saved_variables("ALPHA") / "ExwindCore.lua"));

  quiet.processes.game_running = false;
  EXPECT_EQ(call(R"({"retailPath":"/no/such/folder"})").body,
            refusal("WoW retail folder not found at /no/such/folder."));
  EXPECT_EQ(call(R"({"retailPath":""})").body, refusal("WoW retail folder not found at ."));
  const qm::CommandAnswer missing_key = call("{}");
  EXPECT_FALSE(missing_key.success);
}

}  // namespace
}  // namespace mplus_trash_tests
