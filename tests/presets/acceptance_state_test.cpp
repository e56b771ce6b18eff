/*
 * Exercises how the record of accepted and declined presets is read from and written to
 * presets-state.json, and how a backup listed there is put back into the game folder. The tests
 * work on real files under the fixture's home folder and compare file contents as well as returned
 * values. State reaches disk through write_state or save_presets_state, and loading and restoring
 * read it from there, so a restore sees a backup only after the state holding it was saved. Failed
 * saves and restores come back as results whose error text is checked.
 */
#include "presets/acceptance_state.hpp"

#include "json/codec.hpp"
#include "preset_fixture.hpp"
#include "presets/backup_restore.hpp"
#include "presets_home.hpp"
#include "support/fuse_game_disk.hpp"

#include <fstream>
#include <string>
#include <vector>

namespace presets_tests {
namespace {

using qm::presets::AcceptanceState;
using qm::presets::load_presets_state;
using qm::presets::save_presets_state;

using AcceptanceStateFile = PresetsHome;

// Has a member the state does not model at two depths, "extra" inside a record and "unknown" at
// the top, and a non-ASCII path, so that one text covers both dropping and keeping.
const char* const full_state = R"({
  "schemaVersion": 7,
  "accepted": {
    "raid": {"presetId": "raid", "version": "2", "acceptedAt": "2026-01-02T03:04:05+00:00", "backupId": "raid-b", "extra": 1}
  },
  "declined": {
    "mplus": {"presetId": "mplus", "version": "1", "declinedAt": "2026-01-01T00:00:00+00:00"}
  },
  "backups": [
    {"id": "raid-b", "createdAt": "2026-01-02T03:04:05+00:00", "presetId": "raid", "presetVersion": "2",
     "files": [{"addon": "TimelineReminders", "accountKey": "ACC", "originalPath": "/o/é.lua", "backupPath": "/b/é.lua"}]}
  ],
  "unknown": [1, 2]
})";

TEST_F(AcceptanceStateFile, NoFileIsTheEmptyStateAndTheFirstSaveWritesSchemaZero) {
  const AcceptanceState state = load_presets_state();
  EXPECT_EQ(state, qm::presets::empty_acceptance_state());
  // Zero marks a state that came from no file; a file that merely lacks schemaVersion reads as 1
  // instead.
  EXPECT_EQ(state.schema_version, 0);
  ASSERT_TRUE(save_presets_state(state).ok());
  // The whole text is compared, which fixes the member order, the two-space indent, the missing
  // final line break and the absence of pendingAcceptance when nothing is under way.
  EXPECT_EQ(test_support::read_file(state_file()),
            "{\n  \"schemaVersion\": 0,\n  \"accepted\": {},\n  \"declined\": {},\n  \"backups\": []\n}");
}

TEST_F(AcceptanceStateFile, RoundTripKeepsEveryRecordAndDropsUnknownMembers) {
  write_state(full_state);
  const AcceptanceState state = load_presets_state();
  // Seven is neither the 0 of a missing file nor the 1 of a missing member, so it can only have
  // come from the text.
  EXPECT_EQ(state.schema_version, 7);
  ASSERT_EQ(state.accepted.size(), 1u);
  EXPECT_EQ(state.accepted.at("raid").backup_id, "raid-b");
  EXPECT_EQ(state.declined.at("mplus").declined_at, "2026-01-01T00:00:00+00:00");
  ASSERT_EQ(state.backups.size(), 1u);
  EXPECT_EQ(state.backups[0].files[0].original_path, "/o/é.lua");

  ASSERT_TRUE(save_presets_state(state).ok());
  const std::string saved = test_support::read_file(state_file());
  EXPECT_EQ(saved.find("extra"), std::string::npos);
  EXPECT_EQ(saved.find("unknown"), std::string::npos);
  EXPECT_NE(saved.find("\"originalPath\": \"/o/é.lua\""), std::string::npos);
  EXPECT_EQ(load_presets_state(), state);
}

TEST_F(AcceptanceStateFile, AFileOfJustBracesReadsAsSchemaOne) {
  write_state("{}");
  const AcceptanceState state = load_presets_state();
  EXPECT_EQ(state.schema_version, 1);
  EXPECT_TRUE(state.accepted.empty() && state.declined.empty() && state.backups.empty());
}

TEST_F(AcceptanceStateFile, ADamagedFileReadsAsTheEmptyStateAndStaysUntouched) {
  // One bad part spoils the whole file. The cases are a version that is a text, a fraction or one
  // above the largest 32-bit signed integer (2147483647), a byte order mark, text after the
  // object, an acceptance without backupId, a backup without files, a repeated top-level member, a
  // byte that is not UTF-8, and empty or cut-off input.
  const std::string damaged[] = {
      R"({"schemaVersion": "7"})",
      R"({"schemaVersion": 1.5})",
      R"({"schemaVersion": 2147483648})",
      "\xEF\xBB\xBF{}",
      "{} trailing",
      R"({"accepted": {"raid": {"presetId": "raid", "version": "2", "acceptedAt": "x"}}})",
      R"({"backups": [{"id": "b", "createdAt": "x", "presetId": "p", "presetVersion": "1"}]})",
      R"({"declined": {}, "declined": {}})",
      "{\"accepted\": {\"r\xff\": {}}}",
      "",
      "[",
  };
  for (const std::string& text : damaged) {
    write_state(text);
    EXPECT_EQ(load_presets_state(), qm::presets::empty_acceptance_state()) << text;
    // Loading must not repair or replace the file, because its text is all that is left of the
    // player's record; moving it aside is left to the next save.
    EXPECT_EQ(test_support::read_file(state_file()), text);
  }
}

// Repeated ids inside "declined" are tolerated, unlike a repeated "declined" member itself, which
// makes the whole file unreadable. Here version 1 is read first and version 2 replaces it.
TEST_F(AcceptanceStateFile, TheLaterOfTwoEntriesForOneIdWins) {
  write_state(R"({"declined": {"p": {"presetId": "p", "version": "1", "declinedAt": "a"},
                               "p": {"presetId": "p", "version": "2", "declinedAt": "b"}}})");
  EXPECT_EQ(load_presets_state().declined.at("p").version, "2");
}

TEST_F(AcceptanceStateFile, ASaveThatCannotCreateItsFolderSaysWhy) {
  // A plain file takes the name of the app data folder, so the folder cannot be created and the
  // save has to fail.
  home.write("appdata/Quillmarrow", "a file where the folder should be");
  const qm::Result<qm::StateFileWrite> saved = save_presets_state(qm::presets::empty_acceptance_state());
  ASSERT_FALSE(saved);
  // Only the fixed part of the system's message is matched, so the test does not depend on which
  // error number comes back.
  EXPECT_NE(saved.error().find("(os error"), std::string::npos) << saved.error();
}

TEST_F(AcceptanceStateFile, ASaveKeepsAnUnreadableFileAsideAndSaysSo) {
  write_state(full_state);
  // Replacing a file that reads well is the ordinary case and must carry no notice; this is the
  // baseline for the damaged file below.
  const qm::Result<qm::StateFileWrite> readable = save_presets_state(load_presets_state());
  ASSERT_TRUE(readable) << readable.error();
  EXPECT_EQ(readable->notice, std::nullopt);

  const std::string damaged = R"({"accepted": {"raid": {"presetId": "raid"}}})";
  write_state(damaged);
  // The load gives the empty state here, so saving it straight over the file would lose the
  // damaged text. The save therefore has to look at the file on disk, not just at the state it was
  // handed.
  const qm::Result<qm::StateFileWrite> saved = save_presets_state(load_presets_state());
  ASSERT_TRUE(saved) << saved.error();
  std::vector<std::filesystem::path> aside;
  // The end of the kept file's name is not known beforehand, so it is found by its prefix; exactly
  // one match shows that the earlier, readable file was not set aside too.
  for (const auto& entry : std::filesystem::directory_iterator(app_data())) {
    if (entry.path().filename().string().starts_with("presets-state.json.unreadable-")) aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(test_support::read_file(aside[0]), damaged);
  EXPECT_EQ(saved->notice, "presets-state.json could not be read; it was kept as " + aside[0].filename().string() +
                               " and a new one was written.");
  EXPECT_EQ(load_presets_state(), qm::presets::empty_acceptance_state());
}

TEST_F(AcceptanceStateFile, AnAcceptanceUnderWayIsWrittenOnlyWhileThereIsOne) {
  AcceptanceState state = qm::presets::empty_acceptance_state();
  // Each file entry holds its path, the path of its backup copy if there is one, and the SHA-256
  // values of what was written. A.lua has a copy and one value, B.lua no copy and two, so both
  // shapes go through the file.
  state.pending_acceptance = qm::presets::PendingAcceptance{
      "raid", "raid-b", {{"/w/A.lua", "/b/A.lua", {"d1"}}, {"/w/B.lua", std::nullopt, {"d2", "d3"}}}};
  ASSERT_TRUE(save_presets_state(state).ok());
  const std::string saved = test_support::read_file(state_file());
  EXPECT_NE(saved.find("  \"pendingAcceptance\": {\n    \"presetId\": \"raid\",\n    \"backupId\": \"raid-b\",\n"),
            std::string::npos)
      << saved;
  // A file with no copy has no backupPath at all.
  EXPECT_NE(saved.find("\"path\": \"/w/B.lua\",\n        \"writtenSha256\""), std::string::npos) << saved;
  // Equality also shows that a missing backupPath reads back as no copy rather than as an empty
  // path.
  EXPECT_EQ(load_presets_state(), state);
}

// Id and version are compared as plain text: "2.0" is not "2" and "Raid" is not "raid". A preset
// whose version text changes in any way thus counts as not accepted.
TEST(PresetAcceptance, OnlyTheExactVersionCounts) {
  AcceptanceState state;
  state.accepted["raid"] = {"raid", "2", "t", "b"};
  const struct {
    const char* id;
    const char* version;
    bool accepted;
  } cases[] = {{"raid", "2", true}, {"raid", "2.0", false}, {"Raid", "2", false}, {"other", "2", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(qm::presets::is_preset_accepted(state, reminders_preset(c.id, c.version, "{}")), c.accepted)
        << c.id << " " << c.version;
  }
}

class PresetBackupRestore : public PresetsHome {
 protected:
  // Only builds the path and creates nothing, so it can also name a copy that does not exist. An
  // empty argument gives the folder with a trailing separator, which lets callers append plain
  // text to it.
  std::filesystem::path copy_path(std::string_view relative) const {
    return app_data() / "Backups/saved-variables" / relative;
  }
  // Takes no state: the backup is looked up by id in the saved file, so a test must save its state
  // first.
  qm::Result<std::uint64_t> restore(std::string_view id) const {
    return qm::presets::restore_preset_backup(id, retail());
  }
};

TEST_F(PresetBackupRestore, CopiesBackTheFilesThatStillExist) {
  const std::filesystem::path kept =
      home.write("appdata/Quillmarrow/Backups/saved-variables/b1/A/TimelineReminders.lua", "kept copy");
  const std::filesystem::path original_a = saved_variables("A") / "TimelineReminders.lua";
  const std::filesystem::path original_b = saved_variables("B") / "TimelineReminders.lua";
  write_saved_variable("A", "TimelineReminders.lua", "changed by the game");
  AcceptanceState state = qm::presets::empty_acceptance_state();
  // A has a copy and a file to overwrite, B's copy is missing, and C has a copy but no folder to
  // put it in. Each file record is addon, account, original path and copy path.
  state.backups.push_back(
      {"b1",
       "t",
       "raid",
       "1",
       {{"TimelineReminders", "A", original_a.string(), kept.string()},
        {"TimelineReminders", "B", original_b.string(), copy_path("b1/B/gone.lua").string()},
        {"TimelineReminders", "C", (saved_variables("C") / "TimelineReminders.lua").string(), kept.string()}}});
  // A second backup under the same id, with no files. The first one has to be used: if this one
  // were picked, the restore would report 0 files instead of 2.
  state.backups.push_back({"b1", "t", "raid", "2", {}});
  state.backups.push_back({"empty", "t", "raid", "3", {}});
  ASSERT_TRUE(save_presets_state(state).ok());
  const std::string saved = test_support::read_file(state_file());

  const qm::Result<std::uint64_t> restored = restore("b1");
  ASSERT_TRUE(restored) << restored.error();
  // A and C are counted; B, whose copy is gone, is skipped without failing the restore.
  EXPECT_EQ(*restored, 2u);
  EXPECT_EQ(test_support::read_file(original_a), "kept copy");
  EXPECT_FALSE(std::filesystem::exists(original_b));
  // The account's SavedVariables folder was deleted since; the restore makes it again.
  EXPECT_EQ(test_support::read_file(saved_variables("C") / "TimelineReminders.lua"), "kept copy");
  // A restore leaves the state file byte for byte as it was, so the backup stays on record and can
  // be restored again.
  EXPECT_EQ(test_support::read_file(state_file()), saved);

  // A backup without files needs no game folder.
  const qm::Result<std::uint64_t> none = qm::presets::restore_preset_backup("empty", std::nullopt);
  ASSERT_TRUE(none) << none.error();
  EXPECT_EQ(*none, 0u);
}

TEST_F(PresetBackupRestore, TakesAwayTheFilesTheAcceptanceCreatedKeepingThemAside) {
  const std::filesystem::path kept =
      home.write("appdata/Quillmarrow/Backups/saved-variables/b1/D/TimelineReminders.lua", "kept copy");
  const std::filesystem::path created = write_saved_variable("A", "TimelineReminders.lua", "managed block");
  const std::filesystem::path already_gone = saved_variables("B") / "TimelineReminders.lua";
  const std::filesystem::path players_own = home.write("players/TimelineReminders.lua", "the player's");
  add_account("C");
  const std::filesystem::path linked = saved_variables("C") / "TimelineReminders.lua";
  // The recorded path now holds a symbolic link to a file elsewhere, so neither the link nor the
  // file behind it may be taken for something the acceptance created.
  std::filesystem::create_symlink(players_own, linked);
  const std::filesystem::path replaced = write_saved_variable("D", "TimelineReminders.lua", "managed block");
  AcceptanceState state = qm::presets::empty_acceptance_state();
  // The last list is absent_files, the files that did not exist before the acceptance. They have
  // no copy path, because restoring them means having no file there again.
  state.backups.push_back({"b1",
                           "t",
                           "raid",
                           "1",
                           {{"TimelineReminders", "D", replaced.string(), kept.string()}},
                           {{"TimelineReminders", "A", created.string()},
                            {"TimelineReminders", "B", already_gone.string()},
                            {"TimelineReminders", "C", linked.string()}}});
  ASSERT_TRUE(save_presets_state(state).ok());
  // Makes sure absent_files survives the file; without it the restore below would have nothing to
  // take away.
  ASSERT_EQ(load_presets_state(), state);

  const qm::Result<std::uint64_t> restored = restore("b1");
  ASSERT_TRUE(restored) << restored.error();
  // D put back, A and B without a file again; the link is the player's and stays.
  EXPECT_EQ(*restored, 3u);
  EXPECT_EQ(test_support::read_file(replaced), "kept copy");
  // symlink_status does not follow links, so this also rules out a dangling link left under the
  // name, which exists would report as missing.
  EXPECT_EQ(std::filesystem::symlink_status(created).type(), std::filesystem::file_type::not_found);
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(saved_variables("A"))) aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_THAT(aside[0].filename().string(), ::testing::StartsWith("TimelineReminders.lua.before-restore-"));
  EXPECT_EQ(test_support::read_file(aside[0]), "managed block");
  EXPECT_FALSE(std::filesystem::exists(already_gone));
  EXPECT_TRUE(std::filesystem::is_symlink(linked));
  EXPECT_EQ(test_support::read_file(players_own), "the player's");

  // A record of a file outside the WTF folder is refused before anything is touched.
  write_saved_variable("A", "TimelineReminders.lua", "managed block");
  const std::filesystem::path outside = home.write("wow/_retail_/Wow.exe", "the game");
  // The bad record is added after A's. A's file staying in place therefore shows that every path
  // is checked before the first file is moved.
  state.backups[0].absent_files.push_back({"TimelineReminders", "E", outside.string()});
  ASSERT_TRUE(save_presets_state(state).ok());
  EXPECT_EQ(restore("b1").error(),
            "Backup b1 was not restored: " + outside.string() + " lies outside the game folder's WTF folder.");
  EXPECT_EQ(test_support::read_file(created), "managed block");
  EXPECT_EQ(test_support::read_file(outside), "the game");
}

TEST_F(PresetBackupRestore, UnknownIdsAndCopyFailuresAreErrors) {
  // No state file exists yet, so the load gives the empty state and the id is simply not found.
  EXPECT_EQ(restore("b1").error(), "backup b1 not found");
  const std::filesystem::path kept =
      home.write("appdata/Quillmarrow/Backups/saved-variables/b1/TimelineReminders.lua", "copy");
  // A regular file stands where the second record needs a folder. Its path lies inside WTF and
  // passes the path check, so the failure comes only while copying.
  home.write("wow/_retail_/WTF/blocked", "a file where a folder should be");
  AcceptanceState state;
  state.backups.push_back(
      {"b1",
       "t",
       "raid",
       "1",
       {{"TimelineReminders", "A", (retail() / "WTF/restored.lua").string(), kept.string()},
        {"TimelineReminders", "B", (retail() / "WTF/blocked/x/TimelineReminders.lua").string(), kept.string()}}});
  ASSERT_TRUE(save_presets_state(state).ok());
  const qm::Result<std::uint64_t> restored = restore("b1");
  ASSERT_FALSE(restored);
  EXPECT_NE(restored.error().find("(os error"), std::string::npos) << restored.error();
  // Records are handled in order and a later failure does not undo earlier ones: the first file
  // stays restored although the call reports an error.
  EXPECT_EQ(test_support::read_file(retail() / "WTF/restored.lua"), "copy");
}

// On exFAT any spelling opens, and an earlier version recorded its own ("WTF/Account") where the
// folder lists "wtf/account": the copy still goes back, into the file the folder lists.
TEST_F(PresetBackupRestore, ARecordInAnotherSpellingOnAnExfatDriveGoesBackWhereTheFolderListsIt) {
  const test_support::FuseGameDisk disk(test_support::FuseFileSystem::exfat);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  const std::filesystem::path game = disk.path() / "_retail_";
  const std::filesystem::path listed = game / "wtf/account/A/savedvariables/TimelineReminders.lua";
  std::filesystem::create_directories(listed.parent_path());
  std::ofstream(listed) << "changed by the game";
  const std::filesystem::path kept =
      home.write("appdata/Quillmarrow/Backups/saved-variables/b1/A/TimelineReminders.lua", "kept copy");
  AcceptanceState state;
  state.backups.push_back({"b1",
                           "t",
                           "raid",
                           "1",
                           {{"TimelineReminders", "A",
                             (game / "WTF/Account/A/SavedVariables/TimelineReminders.lua").string(), kept.string()}}});
  ASSERT_TRUE(save_presets_state(state).ok());
  // Called directly because the restore helper passes the fixture's own game folder, while this
  // game lies on the mounted disk.
  const qm::Result<std::uint64_t> restored = qm::presets::restore_preset_backup("b1", game);
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ(*restored, 1u);
  EXPECT_EQ(test_support::read_file(listed), "kept copy");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(listed.parent_path()))
    names.push_back(entry.path().filename().string());
  // A single name in the folder shows that the copy replaced the listed file and that nothing else
  // was left beside it.
  EXPECT_EQ(names, std::vector<std::string>{"TimelineReminders.lua"});
}

TEST_F(PresetBackupRestore, RecordsThatLeadOutOfTheirFoldersAreRefusedBeforeAnythingIsCopied) {
  const std::filesystem::path kept =
      home.write("appdata/Quillmarrow/Backups/saved-variables/b1/A/TimelineReminders.lua", "copy");
  const std::filesystem::path outside = home.write("secret.txt", "not a backup");
  const std::filesystem::path good_original = saved_variables("A") / "TimelineReminders.lua";
  const std::string backups = copy_path("").string();
  const struct {
    std::string original;
    std::string copy;
    std::string error;
  } cases[] = {
      {good_original.string(), outside.string(),
       "Backup b1 was not restored: its copy " + outside.string() + " lies outside the backups folder."},
      {good_original.string(), backups + "b1/../../../../secret.txt",
       "Backup b1 was not restored: its copy " + backups +
           "b1/../../../../secret.txt lies outside the backups folder."},
      {good_original.string(), "b1/A/TimelineReminders.lua",
       "Backup b1 was not restored: its copy b1/A/TimelineReminders.lua lies outside the backups folder."},
      {(retail() / "Interface/AddOns/Evil/Evil.lua").string(), kept.string(),
       "Backup b1 was not restored: " + (retail() / "Interface/AddOns/Evil/Evil.lua").string() +
           " lies outside the game folder's WTF folder."},
      {(retail() / "WTF/../Wow.exe").string(), kept.string(),
       "Backup b1 was not restored: " + (retail() / "WTF/../Wow.exe").string() +
           " lies outside the game folder's WTF folder."},
      {(retail() / "WTF").string(), kept.string(),
       "Backup b1 was not restored: " + (retail() / "WTF").string() + " lies outside the game folder's WTF folder."},
  };
  for (const auto& c : cases) {
    // Written anew in each round, so a copy made in one case could not hide behind the next.
    write_saved_variable("A", "TimelineReminders.lua", "current");
    AcceptanceState state;
    // The sound record comes first: a refusal must stop the restore before it copies anything.
    state.backups.push_back({"b1",
                             "t",
                             "raid",
                             "1",
                             {{"TimelineReminders", "A", good_original.string(), kept.string()},
                              {"TimelineReminders", "B", c.original, c.copy}}});
    ASSERT_TRUE(save_presets_state(state).ok());
    // The message quotes the path as it was recorded, with its ".." steps, not in resolved form.
    EXPECT_EQ(restore("b1").error(), c.error);
    EXPECT_EQ(test_support::read_file(good_original), "current") << c.original;
  }
  EXPECT_EQ(test_support::read_file(outside), "not a backup");
  // The state of the last case is still saved and its backup has files, so a game folder is
  // needed; only a backup without files does without one.
  EXPECT_EQ(qm::presets::restore_preset_backup("b1", std::nullopt).error(), "WoW retail path is not configured.");
}

}  // namespace
}  // namespace presets_tests
