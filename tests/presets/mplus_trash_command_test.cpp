/*
 * Calls the setup command by name with JSON arguments and checks the JSON answer together with the
 * files found in the game folder afterwards. The synced entries come from the session; when it
 * holds none, the command writes the shipped set from the resource folder. It refuses, with zero
 * counts and an empty source, while the game runs or when the given folder does not exist.
 */
#include "mplus_trash_fixture.hpp"
#include "support/command_harness.hpp"

namespace mplus_trash_tests {
namespace {

class MplusTrashCommand : public MplusTrashHome {
 protected:
  MplusTrashCommand() { harness.services.resource_dir = resources(); }

  qm::CommandAnswer call(const std::string& arguments) {
    return harness.call("apply_mplus_trash_saved_variables", arguments);
  }
  std::string retail_argument() const { return R"({"retailPath":")" + retail().string() + R"("})"; }

  // Puts a fresh toolkit into the session, replacing one set earlier, so a test that never calls
  // this runs without server data.
  void synced(std::vector<qm::MplusTrashSavedVariable> entries) {
    harness.state.with_session([&](qm::SessionState& session) {
      session.toolkit.emplace();
      session.toolkit->mplus_trash_saved_variables = std::move(entries);
    });
  }

  // The fixture gave the app its home and an empty current folder.
  test_support::CommandHarness harness{{.own_home = false}};
  // Bound to a member of harness, so harness has to stay declared above it: members are
  // initialised in declaration order.
  test_support::QuietServices& quiet = harness.quiet;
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

  // Both shipped files are written to the one account, and its folder was empty, so there is
  // nothing to back up.
  EXPECT_NE(answer.body.find(R"("filesWritten":2,"backups":0,"source":"bundled"})"), std::string::npos) << answer.body;
  EXPECT_TRUE(fs::exists(saved_variables("ALPHA") / "MythicDungeonCasts.lua"));
}

TEST_F(MplusTrashCommand, RefusesWhileTheGameRunsOrWithoutAGameFolder) {
  add_account("ALPHA");
  synced({entry("core", "ExwindCore.lua", "x")});
  const auto refusal = [](const std::string& message) {
    return R"({"success":false,"message":")" + message + R"(","accounts":0,"filesWritten":0,"backups":0,"source":""})";
  };

  // The folder does not exist either, yet the answer is about the running game: that check comes
  // first.
  quiet.processes.game_running = true;
  EXPECT_EQ(call(R"({"retailPath":"/no/such/folder"})").body,
            refusal("Close World of Warcraft before applying M+ trash setup. SavedVariables are only reliable while "
                    "the game is not running."));
  // Offset 1 is right behind the opening brace, so success has to be the first field of the
  // answer.
  EXPECT_EQ(call(retail_argument()).body.find(R"("success":false)"), 1u);
  EXPECT_FALSE(fs::exists(saved_variables("ALPHA") / "ExwindCore.lua"));

  quiet.processes.game_running = false;
  EXPECT_EQ(call(R"({"retailPath":"/no/such/folder"})").body,
            refusal("WoW retail folder not found at /no/such/folder."));
  // With an empty path the message ends in "at ." because the full stop follows directly after the
  // path.
  EXPECT_EQ(call(R"({"retailPath":""})").body, refusal("WoW retail folder not found at ."));
  const qm::CommandAnswer missing_key = call("{}");
  EXPECT_FALSE(missing_key.success);
}

}  // namespace
}  // namespace mplus_trash_tests
