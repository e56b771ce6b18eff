/*
 * Runs the whole setup against a private game folder and checks the files on disk, the reported
 * result and what is put back after a failure. A run takes the usable synced entries, or else the
 * shipped files, finds the accounts that have SavedVariables, copies the files it will replace and
 * then writes the set to each account. A failure on the way undoes the accounts already written. A
 * journal on disk describes a run under way, so that the next start or run can undo it; it has to
 * be gone once the undo is done.
 */
#include "presets/mplus_trash_setup.hpp"

#include "common/sha256_text.hpp"
#include "mplus_trash_fixture.hpp"
#include "presets/mplus_trash_files.hpp"
#include "presets/mplus_trash_journal.hpp"
#include "support/source_dir.hpp"

#include <regex>
#include <set>

namespace mplus_trash_tests {
namespace {

using qm::MplusTrashSavedVariable;
using qm::presets::apply_mplus_trash;
using qm::presets::MplusTrashResult;
using test_support::read_file;

using MplusTrashSetup = MplusTrashHome;

TEST_F(MplusTrashSetup, SyncedSetGoesToEveryAccountWithBackupsOfReplacedFiles) {
  add_account("ALPHA");
  add_account("BETA");
  fs::create_directories(retail() / "WTF/Account/NOSAVED");  // no SavedVariables: not counted
  write(saved_variables("BETA") / "ExwindCore.lua", "old beta settings");

  // The first and third entries name the same file once blanks around the name are trimmed. They
  // are written in order, so the later content wins. The content itself is not trimmed: " later
  // content " keeps its blanks.
  const MplusTrashResult result = apply_mplus_trash(
      retail(), resources(),
      {entry("core", "  ExwindCore.lua \t", "  first \r\n"), entry("casts", "MythicDungeonCasts.lua", "casts"),
       entry("core-again", "ExwindCore.lua", " later content ")});

  // Three entries for two accounts make 6 files written, the repeated name counting twice. Only
  // BETA had a file to replace, so there is 1 backup.
  EXPECT_EQ(result, (MplusTrashResult{true,
                                      "Wrote synced M+ trash SavedVariables to 2 account folders. Restart WoW to load "
                                      "the new settings.",
                                      2, 6, 1, "synced"}));
  for (const char* account : {"ALPHA", "BETA"}) {
    EXPECT_EQ(read_file(saved_variables(account) / "ExwindCore.lua"), " later content ") << account;
    EXPECT_EQ(read_file(saved_variables(account) / "MythicDungeonCasts.lua"), "casts") << account;
  }
  EXPECT_FALSE(fs::exists(retail() / "WTF/Account/NOSAVED/SavedVariables"));

  // One copy, of the file as it was before the run, though the run wrote it twice.
  const fs::path run = only_backup_run();
  // The whole folder name has to match, so text added before or after the digits and the four hex
  // characters fails here.
  EXPECT_TRUE(
      std::regex_match(run.filename().string(), std::regex(R"(mplus-trash-setup-\d{8}-\d{6}-\d{3}-[0-9a-f]{4})")));
  EXPECT_EQ(read_file(run / "BETA/ExwindCore.lua"), "old beta settings");
  // ALPHA had no file of its own, so the run folder holds nothing for it.
  EXPECT_FALSE(fs::exists(run / "ALPHA"));
}

TEST_F(MplusTrashSetup, ReplacesTheGamesFileWhoseNameDiffersOnlyInCase) {
  add_account("ALPHA");
  write(saved_variables("ALPHA") / "exwindcore.lua", "old");

  // The entry is written into the file the game already has, whose spelling is kept. A second file
  // beside it would leave two that differ only in case.
  const MplusTrashResult result = apply_mplus_trash(retail(), resources(), {entry("core", "ExwindCore.lua", "new")});

  EXPECT_TRUE(result.success) << result.message;
  EXPECT_EQ(result.backups, 1u);
  EXPECT_EQ(read_file(saved_variables("ALPHA") / "exwindcore.lua"), "new");
  EXPECT_FALSE(fs::exists(saved_variables("ALPHA") / "ExwindCore.lua"));
}

TEST_F(MplusTrashSetup, UnusableSyncedEntriesFallBackToTheShippedSet) {
  add_account("ALPHA");
  ship_bundled_set(resources());
  // Each entry fails for one reason: an id or a trimmed name that matches ExBoss whatever its
  // case, a blank name, empty content, a dot name, a path separator, a drive colon or a control
  // character. The name with the NUL is built with an explicit length of 6, since the literal
  // would otherwise end after the x.
  const std::vector<MplusTrashSavedVariable> unusable = {
      entry("EXBOSS", "Other.lua", "x"),
      entry("boss", " ExBoss.LUA ", "x"),
      entry("blank", " \t", "x"),
      entry("empty", "Empty.lua", ""),
      entry("up", "..", "x"),
      entry("here", ".", "x"),
      entry("nested", "a/b.lua", "x"),
      entry("back", "a\\b.lua", "x"),
      entry("drive", "C:b.lua", "x"),
      entry("escape", "../../x.lua", "x"),
      entry("nul", std::string("x\0.lua", 6), "x"),
      entry("control", "x\n.lua", "x"),
  };
  // Asking the filter directly shows that the entries themselves are dropped, and that the run
  // below falls back because nothing is left of them.
  EXPECT_TRUE(qm::presets::synced_mplus_trash_files(unusable).empty());

  const MplusTrashResult result = apply_mplus_trash(retail(), resources(), unusable);

  EXPECT_EQ(result, (MplusTrashResult{true,
                                      "Wrote bundled M+ trash SavedVariables to 1 account folder. Restart WoW to load "
                                      "the new settings.",
                                      1, 2, 0, "bundled"}));
  EXPECT_EQ(read_file(saved_variables("ALPHA") / "ExwindCore.lua"), "ExwindCoreDB = {}\n");
  EXPECT_EQ(read_file(saved_variables("ALPHA") / "MythicDungeonCasts.lua"), "MythicDungeonCastsDB = {}\n");
  EXPECT_FALSE(fs::exists(backups_root()));  // nothing was replaced
  EXPECT_FALSE(fs::exists(retail() / "x.lua"));
}

TEST_F(MplusTrashSetup, ShippedSetFromTheSourceTreeWhenTheResourceFolderHasNone) {
  add_account("ALPHA");
  // The fixture made root/cwd the current folder, so this is where the fallback looks once
  // resources() turns out to hold no set.
  ship_bundled_set(root / "cwd" / "resources");

  const MplusTrashResult result = apply_mplus_trash(retail(), resources(), {});

  EXPECT_TRUE(result.success) << result.message;
  EXPECT_EQ(result.source, "bundled");
}

TEST_F(MplusTrashSetup, ShippedSetOfTheRepositoryHoldsBothFiles) {
  // Reads the real files of the source tree instead of the fixture's. The order of the two names
  // is checked as well, so the reader has to return them in a fixed order.
  const auto files = qm::presets::read_bundled_mplus_trash_files(test_support::source_dir() /
                                                                 "resources/MplusTrashSetup/SavedVariables");
  ASSERT_TRUE(files) << files.error();
  ASSERT_EQ(files->size(), 2u);
  EXPECT_EQ((*files)[0].file_name, "ExwindCore.lua");
  EXPECT_EQ((*files)[1].file_name, "MythicDungeonCasts.lua");
  EXPECT_FALSE((*files)[0].content.empty());
}

TEST_F(MplusTrashSetup, RefusalsLeaveTheGameFolderUntouched) {
  add_account("ALPHA");
  const MplusTrashResult none = apply_mplus_trash(retail(), resources(), {});
  EXPECT_EQ(none, qm::presets::mplus_trash_failure("Bundled M+ trash SavedVariables were not found in the app "
                                                   "resources, and the synced toolkit snapshot did not include any."));

  // With one of the two files present the run names the other and writes neither: a partial set is
  // refused.
  write(resources() / "MplusTrashSetup/SavedVariables/ExwindCore.lua", "core");
  EXPECT_EQ(apply_mplus_trash(retail(), resources(), {}).message, "missing bundled file: MythicDungeonCasts.lua");
  // A folder that bears the file's name does not count as the file, so the message stays the same.
  fs::create_directories(resources() / "MplusTrashSetup/SavedVariables/MythicDungeonCasts.lua");
  EXPECT_EQ(apply_mplus_trash(retail(), resources(), {}).message, "missing bundled file: MythicDungeonCasts.lua");
  EXPECT_TRUE(fs::is_empty(saved_variables("ALPHA")));
}

TEST_F(MplusTrashSetup, NoAccountSavedVariablesFolders) {
  const std::string message =
      "No WTF/Account/*/SavedVariables folders were found. Launch WoW once before applying M+ trash setup.";
  // The entry is usable, so the refusal can come only from the lack of account folders.
  EXPECT_EQ(apply_mplus_trash(retail(), resources(), {entry("a", "A.lua", "a")}),
            qm::presets::mplus_trash_failure(message));
  // An account folder without SavedVariables is passed over, and so is a plain file lying beside
  // the accounts.
  fs::create_directories(retail() / "WTF/Account/ALPHA");
  write(retail() / "WTF/Account/loose-file", "not an account");
  EXPECT_EQ(apply_mplus_trash(retail(), resources(), {entry("a", "A.lua", "a")}).message, message);
}

TEST_F(MplusTrashSetup, AFailureUndoesEveryAccountWrittenBeforeIt) {
  add_account("AARDVARK");  // no file yet: the run makes one, the undo removes it
  write(saved_variables("ALPHA") / "A.lua", "alpha's own");
  add_account("BETA");
  // The names sort as AARDVARK, ALPHA, BETA, so the two accounts ahead of the failure cover both
  // kinds of undo: removing a new file and restoring an old one.
  fs::create_directories(saved_variables("BETA") / "A.lua");  // a folder where the file goes

  const MplusTrashResult result = apply_mplus_trash(retail(), resources(), {entry("a", "A.lua", "a")});

  EXPECT_FALSE(result.success);
  // Only the start of the message is compared, because the system's own error text follows the
  // colon.
  EXPECT_EQ(result.message.rfind("Writing " + (saved_variables("BETA") / "A.lua").string() + " failed: ", 0), 0u)
      << result.message;
  EXPECT_EQ(result, qm::presets::mplus_trash_failure(result.message));  // counts 0, no source
  EXPECT_FALSE(fs::exists(saved_variables("AARDVARK") / "A.lua"));
  EXPECT_EQ(read_file(saved_variables("ALPHA") / "A.lua"), "alpha's own");
  EXPECT_EQ(std::distance(fs::directory_iterator(saved_variables("ALPHA")), {}), 1);  // no temporary file
  // The journal goes once the undo is complete; left behind, it would make the next run undo the
  // same files again.
  EXPECT_FALSE(fs::exists(qm::presets::mplus_trash_journal_path()));
}

TEST_F(MplusTrashSetup, AFailureAtALateAccountPutsBackEveryEarlierOneFromItsCopiesByteForByte) {
  // 100 accounts; the 57th holds a folder where the second file goes, so its rename fails once the
  // 56 before it hold the new set.
  for (int number = 1; number <= 100; ++number) {
    // Adding 1000 gives each name four digits, from 1001 to 1100, so sorting by name is the same
    // as sorting by number.
    const std::string account = "ACCOUNT" + std::to_string(1000 + number);
    add_account(account);
    // This has to stand before the next line: 57 is a multiple of 3, so the loop moves on there
    // and the account gets the folder but no A.lua of its own.
    if (number == 57) fs::create_directories(saved_variables(account) / "B.lua");
    if (number % 3 == 0) continue;  // no files of its own: the run makes them, the undo removes them
    // Bytes of every kind and sizes past one piece of a copy: what must come back exactly.
    std::string own = "own\r\n" + std::to_string(number) + std::string(1, '\0') + "\xff\xfe";
    // Numbers such as 7, 14 and 28 get 300 KiB more, filled with a byte that differs by account,
    // so a copy restored to the wrong account would show.
    if (number % 7 == 0) own += std::string(300 * 1024, static_cast<char>(number));
    write(saved_variables(account) / "A.lua", own + "a");
    // Even numbers that are not multiples of 3 have both files and the odd ones only A.lua, so the
    // undo meets accounts with two, one and no files to restore.
    if (number % 2 == 0) write(saved_variables(account) / "B.lua", own + "b");
  }
  // Taken after the accounts are set up and before the run. The backups lie below the app data
  // folder, outside WTF, so they do not disturb the comparison.
  const auto game_before = test_support::entry_tree(retail() / "WTF");

  const MplusTrashResult result =
      apply_mplus_trash(retail(), resources(), {entry("a", "A.lua", "new a"), entry("b", "B.lua", "new b")});

  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.message.rfind("Writing " + (saved_variables("ACCOUNT1057") / "B.lua").string() + " failed: ", 0), 0u)
      << result.message;
  EXPECT_EQ(test_support::entry_tree(retail() / "WTF"), game_before);
  EXPECT_FALSE(fs::exists(qm::presets::mplus_trash_journal_path()));
}

TEST_F(MplusTrashSetup, RunsOfOneMomentKeepTheirOwnBackupFolders) {
  add_account("ALPHA");
  write(saved_variables("ALPHA") / "A.lua", "the player's own");
  ASSERT_TRUE(apply_mplus_trash(retail(), resources(), {entry("a", "A.lua", "first")}).success);
  // This run finds "first" on disk and backs that up. If both runs shared one folder, one copy
  // would take the place of the other and the player's own file could be lost.
  ASSERT_TRUE(apply_mplus_trash(retail(), resources(), {entry("a", "A.lua", "second")}).success);

  std::set<std::string> copies;
  // Folder iteration has no fixed order, so the copies are gathered in a set and compared by
  // content.
  for (const auto& run : fs::directory_iterator(backups_root())) copies.insert(read_file(run.path() / "ALPHA/A.lua"));
  EXPECT_EQ(copies, (std::set<std::string>{"the player's own", "first"}));
  EXPECT_EQ(read_file(saved_variables("ALPHA") / "A.lua"), "second");
}

TEST_F(MplusTrashSetup, ARunLeftUnderWayIsUndoneAtTheNextStartOrRun) {
  const fs::path written = write(saved_variables("ALPHA") / "A.lua", "written by a killed run");
  const fs::path created = write(saved_variables("ALPHA") / "B.lua", "made by a killed run");
  const fs::path copy = write(backups_root() / "mplus-trash-setup-x/ALPHA/A.lua", "alpha's own");
  // Each record gives the target, its backup copy and the hash of what the run wrote there. No
  // copy means that the run created the file, so undoing deletes it. The lambda is called twice
  // because an undo removes the journal.
  const auto record = [&] {
    ASSERT_EQ(qm::presets::record_mplus_trash_setup(
                  {{written.string(), copy.string(), {qm::sha256_hex("written by a killed run")}},
                   {created.string(), std::nullopt, {qm::sha256_hex("made by a killed run")}}}),
              std::nullopt);
  };

  record();
  EXPECT_EQ(qm::presets::undo_interrupted_mplus_trash_setup(), std::nullopt);
  EXPECT_EQ(read_file(written), "alpha's own");
  EXPECT_FALSE(fs::exists(created));
  EXPECT_FALSE(fs::exists(qm::presets::mplus_trash_journal_path()));

  // A new run undoes the old one before it copies, so its backup holds the player's file.
  write(written, "written by a killed run");
  // B.lua was already deleted by the first undo, yet the record names it again; the new run has to
  // succeed all the same.
  record();
  ASSERT_TRUE(apply_mplus_trash(retail(), resources(), {entry("a", "A.lua", "new")}).success);
  EXPECT_EQ(read_file(written), "new");
  std::set<std::string> copies;
  // A copy reading "written by a killed run" would show that the new run made its backup before
  // undoing the old one.
  for (const auto& run : fs::directory_iterator(backups_root())) copies.insert(read_file(run.path() / "ALPHA/A.lua"));
  EXPECT_EQ(copies, (std::set<std::string>{"alpha's own"}));

  // A record that does not read as one cannot guide an undo; it goes.
  write(qm::presets::mplus_trash_journal_path(), "{\"files\": 3}");
  // An unreadable record is not reported as an error, so it cannot block a start or a later run.
  EXPECT_EQ(qm::presets::undo_interrupted_mplus_trash_setup(), std::nullopt);
  EXPECT_FALSE(fs::exists(qm::presets::mplus_trash_journal_path()));
}

TEST_F(MplusTrashSetup, SavedVariablesThatIsAFileCannotHoldTheSet) {
  write(saved_variables("ALPHA"), "a file, not a folder");

  // Unlike an account with no SavedVariables at all, which is passed over, one where that name is
  // a file stops the run with an error.
  const MplusTrashResult result = apply_mplus_trash(retail(), resources(), {entry("a", "A.lua", "a")});

  EXPECT_EQ(result.message.rfind("Could not create " + saved_variables("ALPHA").string() + ": ", 0), 0u)
      << result.message;
  EXPECT_EQ(read_file(saved_variables("ALPHA")), "a file, not a folder");
}

TEST_F(MplusTrashSetup, BackupFailureStopsBeforeTheFileIsReplaced) {
  add_account("ALPHA");
  const fs::path target = write(saved_variables("ALPHA") / "A.lua", "keep me");
  write(root / "appdata-file", "");
  // Set again after the fixture's own value: the backup folder now lies below a plain file, so the
  // copy has to fail before the target is touched.
  env.set("LOCALAPPDATA", (root / "appdata-file").string());  // no folder can be made below a file

  const MplusTrashResult result = apply_mplus_trash(retail(), resources(), {entry("a", "A.lua", "a")});

  EXPECT_EQ(result.message.rfind("Backing up " + target.string() + " failed: ", 0), 0u) << result.message;
  EXPECT_FALSE(result.success);
  EXPECT_EQ(read_file(target), "keep me");
}

}  // namespace
}  // namespace mplus_trash_tests
