/*
 * Calls the preset commands by name with JSON arguments and then checks the answers, the saved
 * state, the backups and the files in a made-up WoW folder. A test lays out its accounts, puts the
 * toolkit into the session with hold_toolkit and only then calls a command, since the preset
 * commands refuse to work without a toolkit. Accepting checks the request, backs up the accounts'
 * files, writes them and records the decision. The tests stop it at different points along that
 * path and check what remains on disk. Decisions are read back with load_presets_state, so they
 * are checked as saved and not only as answered.
 */
#include "common/sha256_text.hpp"
#include "json/codec.hpp"
#include "preset_fixture.hpp"
#include "presets/acceptance_state.hpp"
#include "presets/preset_overview.hpp"
#include "presets_home.hpp"
#include "support/command_harness.hpp"

#include <gmock/gmock.h>

namespace presets_tests {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The enabled sound gives this reminder its single audio cue, which the listing counts and the
// muting test switches off.
const char* const sound_reminder =
    R"({"encounterID":2902,"difficulty":16,"slot":1,"reminder":{"load":{},"trigger":{"time":30},"display":{},"sound":{"enabled":true}}})";

// The preset commands as the page calls them, against a toolkit held in the session.
class PresetsCommands : public PresetsHome {
 protected:
  // The viewer's tier is "member", which reaches "raid" but not "officers". This body runs after
  // the harness member has been built, so the variables change under a harness that already
  // exists.
  PresetsCommands() {
    env.set("QUILLMARROW_VIEWER_TIER", "member")
        .set("QMW_ENV", std::nullopt)
        .set("QUILLMARROW_SERVER_URL", std::nullopt)
        .set("QUILLMARROW_TOOLKIT_URL", std::nullopt);
    qm::PresetDefinition raid = reminders_preset("raid", "1", std::string(R"({"reminders":[)") + sound_reminder + "]}");
    raid.tier = "member";
    qm::PresetDefinition officers = reminders_preset("officers", "1", R"({"reminders":[]})");
    officers.tier = "officer";
    qm::PresetDefinition bad = reminders_preset("bad", "1", R"({"reminders":[]})");
    // This value is outside the two allowed ones. The preset is still listed and can be declined,
    // and is refused only when someone tries to accept it.
    bad.enforcement = "recommended";
    toolkit.version = "2.0.0";
    toolkit.presets = {raid, officers, bad};
  }

  // The session gets a copy, so a test that wants other presets must change the toolkit member
  // before calling this. The path is the WoW folder used when a command names none; without
  // either, accepting is refused.
  void hold_toolkit(std::optional<std::string> last_retail_path) {
    state.with_session([&](qm::SessionState& session) {
      session.toolkit = toolkit;
      session.last_retail_path = std::move(last_retail_path);
    });
  }

  qm::CommandAnswer call(const std::string& name, const std::string& arguments = "{}") {
    return harness.call(name, arguments);
  }

  // Also serves as the success check for calls whose overview is not needed. On a failed answer it
  // records the failure and returns an empty overview instead of stopping the test, so callers
  // assert the list sizes before they index.
  qm::presets::PresetsOverview overview_of(const qm::CommandAnswer& answer) {
    EXPECT_TRUE(answer.success) << answer.body;
    qm::Result<qm::presets::PresetsOverview> overview = qm::json::decode<qm::presets::PresetsOverview>(answer.body);
    EXPECT_TRUE(overview) << overview.error();
    return overview ? *overview : qm::presets::PresetsOverview{};
  }

  std::filesystem::path backups_root() const { return app_data() / "Backups" / "saved-variables"; }
  std::filesystem::path generated_file() const {
    return retail() / "Interface/AddOns/Quillmarrow/GeneratedPresets.lua";
  }

  qm::ToolkitSnapshot toolkit;
  // The presets fixture gave the app its home.
  test_support::CommandHarness harness{{.own_home = false}};
  // Both references point into harness, so they must stay declared below it: members are
  // initialised in the order of their declaration.
  qm::AppState& state = harness.state;
  test_support::QuietServices& quiet = harness.quiet;
};

TEST_F(PresetsCommands, ListingNeedsTheToolkitAndShowsWhatTheTierReaches) {
  for (const char* name : {"list_presets", "decline_preset", "accept_preset"}) {
    // The missing toolkit is reported the same way for all three commands, so list_presets is
    // given an id here as well.
    const qm::CommandAnswer answer = call(name, R"({"presetId":"raid"})");
    EXPECT_FALSE(answer.success) << name;
    EXPECT_EQ(answer.body, "Sync the toolkit before working with presets.") << name;
  }
  hold_toolkit(std::nullopt);
  const qm::CommandAnswer answer = call("list_presets");
  EXPECT_THAT(answer.body, StartsWith(R"({"pending":[{"id":"raid","target":"TimelineReminders","kind":"reminders",)"
                                      R"("version":"1","enforcement":"mandatory","description":null,"tier":"member",)"
                                      R"("state":"new","previousVersion":null,"impact":{)"));
  const qm::presets::PresetsOverview overview = overview_of(answer);
  // Of the three presets "officers" is hidden by its tier. "bad" is shown, because listing does
  // not apply the enforcement rule.
  ASSERT_EQ(overview.pending.size(), 2u);
  EXPECT_EQ(overview.pending[1].id, "bad");
  EXPECT_EQ(overview.pending[0].impact.audio_cue_count, 1u);
  EXPECT_TRUE(overview.accepted.empty());
  EXPECT_EQ(call("list_preset_backups").body, "[]");
  EXPECT_EQ(call("restore_preset_backup", R"({"backupId":"any"})").body, "backup any not found");
}

TEST_F(PresetsCommands, AcceptingBacksUpWritesEveryAccountAndRecordsTheAcceptance) {
  const std::string original = "LiquidRemindersSaved = {settings = {scale = 1}}\n";
  const std::filesystem::path account_a = write_saved_variable("A", "TimelineReminders.lua", original);
  // B has the folder but no file, so one acceptance covers both an existing file and one that must
  // be created.
  add_account("B");
  hold_toolkit(retail().string());

  const qm::presets::PresetsOverview first = overview_of(call("accept_preset", R"({"presetId":"raid"})"));
  ASSERT_EQ(first.accepted.size(), 1u);
  ASSERT_EQ(first.backups.size(), 1u);
  const qm::presets::PresetBackup& backup = first.backups.back();
  EXPECT_EQ(first.accepted[0].backup_id, backup.id);
  // The time in the id has hyphens where a clock time has colons, which Windows does not allow in
  // file names; the id is used as a folder name.
  EXPECT_THAT(backup.id,
              ::testing::MatchesRegex("raid-[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}(-[0-9]+)?Z"));
  ASSERT_EQ(backup.files.size(), 1u);
  EXPECT_EQ(backup.files[0].account_key, "A");
  EXPECT_EQ(backup.files[0].original_path, account_a.string());
  EXPECT_EQ(backup.files[0].backup_path, (backups_root() / backup.id / "A" / "TimelineReminders.lua").string());
  EXPECT_EQ(test_support::read_file(backup.files[0].backup_path), original);
  // Recording that B had no file is what allows a restore to delete the one the acceptance
  // creates.
  ASSERT_EQ(backup.absent_files.size(), 1u);
  EXPECT_EQ(backup.absent_files[0].account_key, "B");
  EXPECT_EQ(backup.absent_files[0].original_path, (saved_variables("B") / "TimelineReminders.lua").string());

  const std::string written_a = test_support::read_file(account_a);
  // The player's text stays in front, byte for byte, and the managed block follows after a blank
  // line. A file made from nothing, as for B, first gets a line that creates the table if it does
  // not exist.
  EXPECT_THAT(written_a, StartsWith(original + "\n-- >>> Quillmarrow managed config: raid\n"));
  EXPECT_THAT(written_a, HasSubstr("\"QMW::v1::2902::1\", {display = {}, load = {}, sound = {enabled = true}, "));
  EXPECT_THAT(
      test_support::read_file(saved_variables("B") / "TimelineReminders.lua"),
      StartsWith("LiquidRemindersSaved = LiquidRemindersSaved or {}\n\n-- >>> Quillmarrow managed config: raid\n"));
  EXPECT_THAT(test_support::read_file(generated_file()), HasSubstr("      id = \"raid\",\n"));
  EXPECT_THAT(test_support::read_file(generated_file()), HasSubstr("  toolkitVersion = \"2.0.0\",\n"));

  // Again: a second backup (of the file as the first acceptance left it), one block in the file.
  const qm::presets::PresetsOverview second = overview_of(call("accept_preset", R"({"presetId":"raid"})"));
  ASSERT_EQ(second.backups.size(), 2u);
  // Backups are listed oldest first, and accepting again moves the record to the newest one.
  EXPECT_EQ(second.accepted[0].backup_id, second.backups[1].id);
  // The second run replaces the managed block instead of adding another, so the file comes out
  // identical.
  EXPECT_EQ(test_support::read_file(account_a), written_a);
  EXPECT_EQ(call("list_preset_backups").body, qm::json::encode(second.backups));

  // Restores the first backup, taken before any block was written. The second one holds the file
  // with the block already in it. The answer counts both kinds of work: one file written back for
  // A and one removed for B.
  const qm::CommandAnswer restored =
      call("restore_preset_backup", qm::json::encode(qm::json::Value(qm::json::Object{{"backupId", backup.id}})));
  ASSERT_TRUE(restored.success) << restored.body;
  // A gets its file back; B, which had none, has none again.
  EXPECT_EQ(restored.body, "2");
  EXPECT_EQ(test_support::read_file(account_a), original);
  EXPECT_FALSE(std::filesystem::exists(saved_variables("B") / "TimelineReminders.lua"));
  // Restoring files does not withdraw the acceptance, which is still recorded.
  EXPECT_EQ(overview_of(call("list_presets")).accepted.size(), 1u);
}

TEST_F(PresetsCommands, AudioCuesCanBeMutedAndAnUnwritableInGameListIsNoFailure) {
  add_account("A");
  hold_toolkit(std::nullopt);
  // The in-game list cannot be written here; the acceptance stands all the same.
  home.write("wow/_retail_/Interface/AddOns", "a file where the folder should be");
  // The session holds no folder, so the path has to come with the call.
  overview_of(call("accept_preset",
                   qm::json::encode(qm::json::Value(qm::json::Object{
                       {"presetId", "raid"}, {"retailPath", retail().string()}, {"audioCuesEnabled", false}}))));
  // Muting does more than turn off the sound that was set: countdown and tts are not in the source
  // reminder, yet both are written as disabled. The keys come out in alphabetical order, which the
  // expected text depends on.
  EXPECT_THAT(test_support::read_file(saved_variables("A") / "TimelineReminders.lua"),
              HasSubstr("{countdown = {enabled = false}, display = {}, load = {}, sound = {enabled = false}, "
                        "trigger = {time = 30}, tts = {enabled = false}}"));
}

TEST_F(PresetsCommands, RefusalsLeaveNothingBehind) {
  hold_toolkit(std::nullopt);
  add_account("A");
  // Encoding the path gives a quoted and escaped JSON string that can be joined straight into the
  // arguments below.
  const std::string folder = qm::json::encode(retail().string());
  // An unknown id gets the same answer as one above the viewer's tier. The "officers" case runs
  // with the game open and no folder, yet reports the tier, so that check comes before the other
  // two. "bad" is given a folder and a closed game so that it gets as far as the validation
  // message.
  const struct {
    std::string arguments;
    bool game_running;
    std::string error;
  } cases[] = {
      {R"({"presetId":"missing"})", false,
       "Config missing requires a higher Discord tier than your account currently has."},
      {R"({"presetId":"officers"})", true,
       "Config officers requires a higher Discord tier than your account currently has."},
      {R"({"presetId":"raid"})", false, "WoW retail path is not configured."},
      {R"({"presetId":"raid","retailPath":)" + folder + "}", true,
       "Close World of Warcraft before applying configs. SavedVariables are only reliable while the game is not "
       "running."},
      {R"({"presetId":"bad","retailPath":)" + folder + "}", false,
       "preset bad validation: preset.enforcement must be \"mandatory\" or \"optional\" (got \"recommended\")"},
  };
  for (const auto& c : cases) {
    quiet.processes.game_running = c.game_running;
    const qm::CommandAnswer answer = call("accept_preset", c.arguments);
    EXPECT_FALSE(answer.success) << c.arguments;
    EXPECT_EQ(answer.body, c.error);
  }
  // Checked once after all the cases: none of the refusals may have created a backup folder, a
  // state file or an account file.
  EXPECT_FALSE(std::filesystem::exists(backups_root()));
  EXPECT_FALSE(std::filesystem::exists(state_file()));
  EXPECT_FALSE(std::filesystem::exists(saved_variables("A") / "TimelineReminders.lua"));

  const qm::CommandAnswer no_id = call("accept_preset", "{}");
  EXPECT_FALSE(no_id.success);
  EXPECT_THAT(no_id.body, StartsWith("invalid args `presetId` for command `accept_preset`"));
}

TEST_F(PresetsCommands, WithoutAccountFoldersTheBackupStaysRecordedAndTheDecisionsAsBefore) {
  hold_toolkit(retail().string());
  // The WoW folder exists but has no accounts in it, so the path is accepted and the search for
  // accounts finds nothing.
  std::filesystem::create_directories(retail());
  // Declining first puts a real decision into the state. With nothing recorded, the comparison
  // below would only match empty maps.
  overview_of(call("decline_preset", R"({"presetId":"raid"})"));
  const qm::presets::AcceptanceState before = qm::presets::load_presets_state();

  const qm::CommandAnswer answer = call("accept_preset", R"({"presetId":"raid"})");
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body, "No WTF/Account/*/SavedVariables folders were found for this WoW install.");
  const qm::presets::AcceptanceState after = qm::presets::load_presets_state();
  EXPECT_EQ(after.accepted, before.accepted);
  EXPECT_EQ(after.declined, before.declined);
  // The backup is recorded and its folder made before the lack of accounts ends the command, so an
  // entry without files remains.
  ASSERT_EQ(after.backups.size(), 1u);
  EXPECT_TRUE(after.backups[0].files.empty());
  EXPECT_TRUE(std::filesystem::is_directory(backups_root() / after.backups[0].id));
}

TEST_F(PresetsCommands, DecliningEndsAnAcceptanceAndDropsThePresetFromTheGeneratedFile) {
  add_account("A");
  hold_toolkit(retail().string());
  overview_of(call("accept_preset", R"({"presetId":"raid"})"));

  // Ids are matched by exact case. A preset above the viewer's tier is reported as not found here,
  // while accepting answers with a message about the tier.
  EXPECT_EQ(call("decline_preset", R"({"presetId":"RAID"})").body, "preset RAID not found in current snapshot");
  EXPECT_EQ(call("decline_preset", R"({"presetId":"officers"})").body, "preset officers not found in current snapshot");

  const qm::presets::PresetsOverview overview = overview_of(call("decline_preset", R"({"presetId":"raid"})"));
  EXPECT_TRUE(overview.accepted.empty());
  // A declined preset stays in the pending list with its own state, so "raid" still appears next
  // to "bad". Its earlier backup is kept too.
  ASSERT_EQ(overview.pending.size(), 2u);
  EXPECT_EQ(overview.pending[0].state, "declined");
  EXPECT_EQ(overview.backups.size(), 1u);
  const qm::presets::AcceptanceState state_after = qm::presets::load_presets_state();
  EXPECT_EQ(state_after.schema_version, 0);
  EXPECT_EQ(state_after.declined.at("raid").version, "1");
  EXPECT_THAT(test_support::read_file(generated_file()), Not(HasSubstr("id = \"raid\"")));
}

TEST_F(PresetsCommands, APresetIdCannotLeadTheBackupOutOfItsFolder) {
  toolkit.presets = {reminders_preset("../../escape", "1", R"({"reminders":[]})")};
  write_saved_variable("A", "TimelineReminders.lua", "Saved = {}\n");
  hold_toolkit(retail().string());
  const qm::presets::PresetsOverview overview = overview_of(call("accept_preset", R"({"presetId":"../../escape"})"));
  ASSERT_EQ(overview.backups.size(), 1u);
  // Each slash in the id becomes an underscore while the dots stay, so "../../escape" turns into
  // ".._.._escape", a single folder name below the backup root.
  EXPECT_THAT(overview.backups[0].id, StartsWith(".._.._escape-"));
  EXPECT_EQ(overview.accepted[0].backup_id, overview.backups[0].id);
  EXPECT_TRUE(std::filesystem::exists(backups_root() / overview.backups[0].id / "A" / "TimelineReminders.lua"));
  EXPECT_FALSE(std::filesystem::exists(app_data() / "Backups" / "escape"));
}

TEST_F(PresetsCommands, AFileThatCannotBeReadStopsTheAcceptanceBeforeAnyAccountIsWritten) {
  write_saved_variable("A", "TimelineReminders.lua", "Saved = {}\n");
  // The byte 0xff never occurs in valid UTF-8, so this file can be copied as bytes but not read as
  // text.
  write_saved_variable("B", "TimelineReminders.lua", "\xff not text");
  hold_toolkit(retail().string());
  overview_of(call("decline_preset", R"({"presetId":"raid"})"));
  const qm::presets::AcceptanceState before = qm::presets::load_presets_state();

  const qm::CommandAnswer answer = call("accept_preset", R"({"presetId":"raid"})");
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body, "stream did not contain valid UTF-8");
  const qm::presets::AcceptanceState after = qm::presets::load_presets_state();
  EXPECT_EQ(after.accepted, before.accepted);
  EXPECT_EQ(after.declined, before.declined);
  EXPECT_EQ(after.pending_acceptance, std::nullopt);
  ASSERT_EQ(after.backups.size(), 1u);
  // Both files are in the backup, so the copying does not depend on the text being valid. A is
  // left unchanged although its own file was readable, which shows that all files are read before
  // the first one is written.
  EXPECT_EQ(after.backups[0].files.size(), 2u);
  EXPECT_EQ(test_support::read_file(saved_variables("A") / "TimelineReminders.lua"), "Saved = {}\n");
}

TEST_F(PresetsCommands, AFailedWriteUndoesEveryAccountWrittenBeforeIt) {
  add_account("A");  // no file yet: the acceptance makes one, the undo removes it
  write_saved_variable("B", "TimelineReminders.lua", "Saved = {}\n");
  // With a plain file in place of the folder, creating anything below it fails with "not a
  // directory", which is error 20 on Linux.
  home.write("wow/_retail_/WTF/Account/C/SavedVariables", "a file: nothing can be written into it");
  hold_toolkit(retail().string());
  overview_of(call("decline_preset", R"({"presetId":"raid"})"));
  const qm::presets::AcceptanceState before = qm::presets::load_presets_state();

  const qm::CommandAnswer answer = call("accept_preset", R"({"presetId":"raid"})");
  EXPECT_FALSE(answer.success);
  EXPECT_THAT(answer.body, HasSubstr("(os error 20)"));
  EXPECT_FALSE(std::filesystem::exists(saved_variables("A") / "TimelineReminders.lua"));
  EXPECT_EQ(test_support::read_file(saved_variables("B") / "TimelineReminders.lua"), "Saved = {}\n");
  // Counts the entries in B's folder; the empty braces stand for the end iterator. A leftover from
  // the write would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(saved_variables("B")), {}), 1);  // no temporary file
  const qm::presets::AcceptanceState after = qm::presets::load_presets_state();
  EXPECT_EQ(after.accepted, before.accepted);
  EXPECT_EQ(after.declined, before.declined);
  EXPECT_EQ(after.pending_acceptance, std::nullopt);
  ASSERT_EQ(after.backups.size(), 1u);
  // The earlier decline must survive the undo, or the preset would be offered as new again.
  EXPECT_EQ(overview_of(call("list_presets")).pending[0].state, "declined");
}

TEST_F(PresetsCommands, AFailureAtALateAccountLeavesEveryAccountAsItWasByteForByte) {
  // A guild's worth of accounts; the 57th of 100 cannot take a file (its SavedVariables is a file).
  for (int number = 1; number <= 100; ++number) {
    // Adding 1000 gives every name the same length, so sorting by name matches the numbers: 57
    // becomes ACCOUNT1057 and 100 becomes ACCOUNT1100.
    const std::string account = "ACCOUNT" + std::to_string(1000 + number);
    if (number == 57) {
      home.write("wow/_retail_/WTF/Account/" + account + "/SavedVariables", "a file: nothing can be written below it");
    } else if (number % 5 == 0) {
      add_account(account);
    } else {
      // Line ends, non-ASCII text and sizes past one piece of a copy: what must come back exactly.
      std::string own =
          "LiquidRemindersSaved = {\r\n  note = \"Pr\u00fcfung " + std::to_string(number) + "\",\r\n}\r\n";
      // Adds 300 KiB of one letter to some of the files, for example "h" for account 7, since 7
      // places after "a" is "h".
      if (number % 7 == 0) own += "-- " + std::string(300 * 1024, static_cast<char>('a' + number % 26)) + "\n";
      write_saved_variable(account, "TimelineReminders.lua", own);
    }
  }
  hold_toolkit(retail().string());
  overview_of(call("decline_preset", R"({"presetId":"raid"})"));
  const qm::presets::AcceptanceState before = qm::presets::load_presets_state();
  // Taken after the decline, so the comparison covers only what the failed acceptance did.
  const auto game_before = test_support::entry_tree(retail() / "WTF");

  const qm::CommandAnswer answer = call("accept_preset", R"({"presetId":"raid"})");
  EXPECT_FALSE(answer.success);
  EXPECT_THAT(answer.body, HasSubstr("(os error 20)"));
  // Every file as it was, no account given a file, no temporary file anywhere.
  EXPECT_EQ(test_support::entry_tree(retail() / "WTF"), game_before);
  const qm::presets::AcceptanceState after = qm::presets::load_presets_state();
  EXPECT_EQ(after.accepted, before.accepted);
  EXPECT_EQ(after.declined, before.declined);
  EXPECT_EQ(after.pending_acceptance, std::nullopt);
  ASSERT_EQ(after.backups.size(), 1u);
  // Of the 100 accounts, one is blocked and the 20 multiples of five have a folder but no file,
  // which leaves 79 files to back up.
  EXPECT_EQ(after.backups[0].files.size(), 79u);
  for (const qm::presets::BackupFile& file : after.backups[0].files)
    EXPECT_EQ(test_support::read_file(file.backup_path), test_support::read_file(file.original_path));
}

TEST_F(PresetsCommands, AnAcceptanceLeftUnderWayIsUndoneBeforeTheNextOneBacksUp) {
  // Sets up what a run stopped halfway leaves behind: the account file has the run's text, the
  // backup copy has the player's, and the state still names the acceptance as pending.
  const std::filesystem::path file = write_saved_variable("A", "TimelineReminders.lua", "written by a killed run");
  const std::filesystem::path copy =
      home.write("appdata/Quillmarrow/Backups/saved-variables/raid-old/A/TimelineReminders.lua", "the player's own");
  qm::presets::AcceptanceState interrupted = qm::presets::empty_acceptance_state();
  // Holds the preset id, the backup id and, for each file, its path, its copy and the hash of what
  // was written. The hash here matches the text now in the file.
  interrupted.pending_acceptance = qm::presets::PendingAcceptance{
      "raid", "raid-old", {{file.string(), copy.string(), {qm::sha256_hex("written by a killed run")}}}};
  ASSERT_TRUE(qm::presets::save_presets_state(interrupted).ok());
  hold_toolkit(retail().string());

  const qm::presets::PresetsOverview overview = overview_of(call("accept_preset", R"({"presetId":"raid"})"));
  ASSERT_EQ(overview.backups.size(), 1u);
  // The new backup holds the player's text, so the undo came first. In the other order the backup
  // would have kept the stopped run's text as if it were the player's.
  EXPECT_EQ(test_support::read_file(overview.backups[0].files.at(0).backup_path), "the player's own");
  EXPECT_THAT(test_support::read_file(file),
              StartsWith("the player's own\n\n-- >>> Quillmarrow managed config: raid\n"));
  EXPECT_EQ(qm::presets::load_presets_state().pending_acceptance, std::nullopt);
}

TEST_F(PresetsCommands, AnUnreadableStateFileIsKeptAsideAndTheAnswerSaysSo) {
  add_account("A");
  hold_toolkit(retail().string());
  for (const char* command : {"accept_preset", "decline_preset"}) {
    // Written again for each command, because the command before it has replaced the broken file
    // with a readable one.
    write_state("{ not the state");
    const qm::presets::PresetsOverview overview = overview_of(call(command, R"({"presetId":"raid"})"));
    ASSERT_TRUE(overview.notice) << command;
    EXPECT_THAT(*overview.notice, ::testing::MatchesRegex("presets-state\\.json could not be read; it was kept as "
                                                          "presets-state\\.json\\.unreadable-[-0-9]+ and a new one "
                                                          "was written\\."));
    // Cuts the new file name out of the sentence. The notice mentions presets-state.json twice,
    // and searching with ".unreadable-" attached skips the first mention.
    const std::string aside = overview.notice->substr(
        overview.notice->find("presets-state.json.unreadable-"),
        overview.notice->find(" and a new") - overview.notice->find("presets-state.json.unreadable-"));
    EXPECT_EQ(test_support::read_file(app_data() / aside), "{ not the state") << command;
  }
  // A readable file is never kept aside, and the answer carries no notice.
  EXPECT_EQ(call("decline_preset", R"({"presetId":"raid"})").body.find("notice"), std::string::npos);
}

TEST_F(PresetsCommands, DecliningWithoutAScannedFolderWritesNoGeneratedFile) {
  hold_toolkit(std::nullopt);
  // "bad" would fail validation if accepted, but it can be declined. With no WoW folder known, the
  // decision is still recorded and only the generated file is skipped.
  const qm::presets::PresetsOverview overview = overview_of(call("decline_preset", R"({"presetId":"bad"})"));
  EXPECT_EQ(overview.pending[1].state, "declined");
  EXPECT_FALSE(std::filesystem::exists(generated_file()));
}

}  // namespace
}  // namespace presets_tests
