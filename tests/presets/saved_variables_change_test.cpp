// Undoing a SavedVariables change from its record: after a failed write, or at the start after a
// process was killed part-way.
#include "presets/saved_variables_change.hpp"

#include "common/sha256_text.hpp"
#include "presets/acceptance_recovery.hpp"
#include "presets/acceptance_state.hpp"
#include "presets_home.hpp"
#include "support/killed_writer.hpp"

#include <gmock/gmock.h>

#include <initializer_list>
#include <map>
#include <span>

namespace presets_tests {
namespace {

namespace fs = std::filesystem;
using qm::sha256_hex;
using qm::presets::ChangedFile;
using qm::presets::StagedSavedVariables;
using test_support::read_file;

using SavedVariablesUndo = PresetsHome;

// An absent file gives nullopt and an empty one gives "", so a table of expected contents can tell
// "removed" from "emptied".
std::optional<std::string> file_text(const fs::path& path) {
  if (!fs::exists(path)) return std::nullopt;
  return read_file(path);
}

using SavedVariablesStaging = PresetsHome;

// Stages the pieces as the next content of `path`.
qm::MaybeFailure stage(StagedSavedVariables& staged, const fs::path& path,
                       std::initializer_list<std::string_view> pieces) {
  // The span only views the initializer list's array, which lives until the end of the calling
  // expression. That is long enough for the call, but the pieces must not be kept past it.
  return staged.stage(path, std::span(pieces.begin(), pieces.size()));
}

// Counts whatever lies in the folder, temporary files included, which is how leftovers show up.
// The folder must exist, or the iterator's constructor throws.
std::ptrdiff_t entries_in(const fs::path& folder) { return std::distance(fs::directory_iterator(folder), {}); }

TEST_F(SavedVariablesStaging, OneEntryPerFileWithItsCopyAndEveryWrittenContent) {
  const fs::path core = write_saved_variable("A", "Core.lua", "the player's own");
  const fs::path casts = saved_variables("A") / "Casts.lua";
  const std::map<fs::path, std::string> copies = {{core, "/b/A/Core.lua"}};
  // Naming core twice still gives one entry, and entries keep the order of first mention. Casts
  // has no copy in the map, so its backup is nullopt. The digest lists are empty because nothing
  // has been staged yet.
  EXPECT_EQ(qm::presets::change_record({core, casts, core}, copies),
            (std::vector<ChangedFile>{{core.string(), "/b/A/Core.lua", {}}, {casts.string(), std::nullopt, {}}}));

  StagedSavedVariables staged;
  ASSERT_EQ(stage(staged, core, {"one"}), std::nullopt);
  ASSERT_EQ(stage(staged, casts, {"two"}), std::nullopt);
  // A second staging of a file adds a digest to its entry and keeps the first one, so core ends
  // with the digests of "one" and "three". The empty piece adds nothing: "th" + "" + "ree" is
  // hashed as "three".
  ASSERT_EQ(stage(staged, core, {"th", "", "ree"}), std::nullopt);
  EXPECT_EQ(staged.record(copies),
            (std::vector<ChangedFile>{{core.string(), "/b/A/Core.lua", {sha256_hex("one"), sha256_hex("three")}},
                                      {casts.string(), std::nullopt, {sha256_hex("two")}}}));
}

TEST_F(SavedVariablesStaging, NoFileIsReplacedBeforeItsTurnAndWhatIsNotPutInPlaceGoes) {
  const fs::path a = write_saved_variable("A", "TimelineReminders.lua", "a's own");
  add_account("B");
  const fs::path b = saved_variables("B") / "TimelineReminders.lua";
  // With a plain file where account C's folder should be, nothing can be created under it. Staging
  // then fails with error 20, which is ENOTDIR on Linux.
  home.write("wow/_retail_/WTF/Account/C/SavedVariables", "a file: nothing can be written below it");
  {
    StagedSavedVariables staged;
    ASSERT_EQ(stage(staged, a, {"a's new"}), std::nullopt);
    ASSERT_EQ(stage(staged, b, {"b's new"}), std::nullopt);
    const qm::MaybeFailure failure = stage(staged, saved_variables("C") / "TimelineReminders.lua", {"c's"});
    ASSERT_TRUE(failure);
    EXPECT_THAT(*failure, ::testing::HasSubstr("(os error 20)"));
    // The failed third staging leaves both earlier targets as they were: a keeps its text and b is
    // still absent, since put_in_place has not run.
    EXPECT_EQ(read_file(a), "a's own");
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(entries_in(saved_variables("A")), 2);  // the new content waits beside the old
  }
  // The inner scope has ended without put_in_place, so destroying `staged` removed the waiting
  // contents. Account A is back to one entry and B to none.
  EXPECT_EQ(read_file(a), "a's own");
  EXPECT_EQ(entries_in(saved_variables("A")), 1);
  EXPECT_EQ(entries_in(saved_variables("B")), 0);

  StagedSavedVariables staged;
  ASSERT_EQ(stage(staged, a, {"a's ", "new"}), std::nullopt);
  ASSERT_EQ(stage(staged, b, {"b's new"}), std::nullopt);
  // The waiting file is renamed over its target rather than copied, so A's folder holds one entry
  // afterwards, not two.
  EXPECT_EQ(staged.put_in_place(), std::nullopt);
  EXPECT_EQ(read_file(a), "a's new");
  EXPECT_EQ(read_file(b), "b's new");
  EXPECT_EQ(entries_in(saved_variables("A")), 1);

  // A rename that fails names its file; the files before it are in place, the ones after it are not.
  const fs::path blocked = saved_variables("D") / "TimelineReminders.lua";
  // A folder already bears the target's name. Staging beside it works, but renaming a file onto a
  // folder fails with error 21, EISDIR, so the failure comes in put_in_place and not earlier.
  fs::create_directories(blocked);
  StagedSavedVariables again;
  ASSERT_EQ(stage(again, a, {"a again"}), std::nullopt);
  ASSERT_EQ(stage(again, blocked, {"d's"}), std::nullopt);
  // Staged after the blocked file on purpose: b still holding "b's new" at the end shows that
  // put_in_place stops at the first failed rename.
  ASSERT_EQ(stage(again, b, {"b again"}), std::nullopt);
  const auto failure = again.put_in_place();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->path, blocked);
  EXPECT_THAT(failure->text, ::testing::HasSubstr("(os error 21)"));
  EXPECT_EQ(read_file(a), "a again");
  EXPECT_EQ(read_file(b), "b's new");
}

TEST_F(SavedVariablesUndo, PutsBackOnlyWhatTheChangeWrote) {
  const auto file = [&](std::string_view account) { return saved_variables(account) / "TimelineReminders.lua"; };
  const auto copy = [&](std::string_view account, std::string_view text) {
    return home
        .write("appdata/Quillmarrow/Backups/saved-variables/b/" + std::string(account) + "/TimelineReminders.lua", text)
        .string();
  };
  const std::string written = "block written";
  // A file is undone only when its present content matches a recorded digest. WRITTEN gets its
  // copy back; CREATED has no copy, so it is removed. EDITED matches no digest and stays. NOT-YET
  // has no file, and none is made from the copy. COPY-GONE names a copy that no longer exists, so
  // the written text is kept rather than lost. STAGING has no digests, so even equal text is left
  // alone.
  const struct {
    const char* account;
    std::optional<std::string> now;  // nothing: no file there
    bool copied;
    bool copy_kept;
    std::optional<std::string> after;
    // Killed while the contents were still being written beside the files: nothing was in place.
    bool digests_recorded = true;
  } cases[] = {
      {"WRITTEN", written, true, true, "the player's own"},
      {"CREATED", written, false, false, std::nullopt},
      {"EDITED", "changed by the game since", true, true, "changed by the game since"},
      {"NOT-YET", std::nullopt, true, true, std::nullopt},
      {"COPY-GONE", written, true, false, written},
      {"STAGING", written, true, true, written, false},
  };
  std::vector<ChangedFile> record;
  std::vector<fs::path> half_written;
  for (const auto& c : cases) {
    add_account(c.account);
    if (c.now) write_saved_variable(c.account, "TimelineReminders.lua", *c.now);
    std::optional<std::string> backup;
    if (c.copied) backup = copy(c.account, "the player's own");
    // Only the file goes; `backup` still holds its path. The record therefore names a missing
    // copy, which is a different case from having no copy at all.
    if (c.copied && !c.copy_kept) fs::remove(*backup);
    std::vector<std::string> digests;
    // The present content matches the second digest and not the first, so a match with one of the
    // recorded contents has to be enough.
    if (c.digests_recorded) digests = {sha256_hex("an earlier content"), sha256_hex(written)};
    record.push_back({file(c.account).string(), backup, digests});
    // Every case also gets a partial file from a killed writer. Undo must clear these even where
    // it leaves the target itself untouched, as for EDITED and STAGING.
    half_written.push_back(test_support::leave_partial_of_killed_writer(file(c.account)));
  }

  for (int round = 0; round < 2; ++round) {  // undoing again changes nothing
    // In the second round WRITTEN holds "the player's own", which matches no digest, and CREATED
    // has no file left. That is why a repeated undo, say after another crash, has nothing to do.
    EXPECT_EQ(qm::presets::undo_saved_variables_change(record), std::nullopt);
    for (const auto& c : cases) {
      EXPECT_EQ(file_text(file(c.account)), c.after) << c.account;
    }
    for (const fs::path& partial : half_written) EXPECT_FALSE(fs::exists(partial)) << partial;
  }
}

TEST_F(SavedVariablesUndo, GoesOnPastAFailureAndSaysWhy) {
  const fs::path first = write_saved_variable("A", "TimelineReminders.lua", "written");
  const fs::path second = write_saved_variable("B", "TimelineReminders.lua", "written");
  // A folder in place of the copy exists but cannot be read as a file, so restoring the first file
  // fails with error 21, EISDIR. This differs from a missing copy, which is no failure.
  fs::create_directories(app_data() / "unreadable-copy");
  const qm::MaybeFailure failure = qm::presets::undo_saved_variables_change(
      {{first.string(), (app_data() / "unreadable-copy").string(), {sha256_hex("written")}},
       {second.string(), std::nullopt, {sha256_hex("written")}}});
  ASSERT_TRUE(failure);
  EXPECT_THAT(*failure, ::testing::HasSubstr("(os error 21)"));
  // The file whose copy could not be read keeps its content, while the second, recorded without a
  // copy, is still removed after that failure.
  EXPECT_EQ(read_file(first), "written");
  EXPECT_FALSE(fs::exists(second));
}

TEST_F(SavedVariablesUndo, AnInterruptedAcceptanceIsUndoneAndOnlyItsRecordLeavesTheState) {
  EXPECT_EQ(qm::presets::undo_interrupted_acceptance(), std::nullopt);
  EXPECT_FALSE(fs::exists(state_file()));  // nothing recorded: nothing written

  const fs::path file = write_saved_variable("A", "TimelineReminders.lua", "written");
  qm::presets::AcceptanceState state = qm::presets::empty_acceptance_state();
  // An older acceptance and a backup entry are put beside the pending record to show that undo
  // leaves them in the state.
  state.accepted["older"] = {"older", "1", "t", "older-b"};
  state.backups.push_back({"raid-b", "t", "raid", "2", {}});
  state.pending_acceptance =
      qm::presets::PendingAcceptance{"raid", "raid-b", {{file.string(), std::nullopt, {sha256_hex("written")}}}};
  ASSERT_TRUE(qm::presets::save_presets_state(state).ok());

  EXPECT_EQ(qm::presets::undo_interrupted_acceptance(), std::nullopt);
  EXPECT_FALSE(fs::exists(file));
  // The expected state differs from the saved one in the pending record alone, so losing or
  // altering another entry fails the comparison.
  qm::presets::AcceptanceState expected = state;
  expected.pending_acceptance.reset();
  EXPECT_EQ(qm::presets::load_presets_state(), expected);

  // An undo that cannot finish keeps the record for the next try.
  write_saved_variable("A", "TimelineReminders.lua", "written");
  fs::create_directories(app_data() / "unreadable-copy");
  // The file is written again so that its digest matches and undo has to open the copy, which is
  // now an unreadable folder. With other content undo would skip the file and succeed.
  state.pending_acceptance->files[0].backup_path = (app_data() / "unreadable-copy").string();
  ASSERT_TRUE(qm::presets::save_presets_state(state).ok());
  EXPECT_TRUE(qm::presets::undo_interrupted_acceptance());
  // The record must survive whole, since it is what a later try needs to find the file, its copy
  // and its digests.
  EXPECT_EQ(qm::presets::load_presets_state().pending_acceptance, state.pending_acceptance);
}

}  // namespace
}  // namespace presets_tests
