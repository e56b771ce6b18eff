// Undoing a SavedVariables change from its record: after a failed write, or at the start after a
// process was killed part-way.
#include "presets/saved_variables_change.hpp"

#include "common/sha256_text.hpp"
#include "presets/acceptance_recovery.hpp"
#include "presets/acceptance_state.hpp"
#include "presets_home.hpp"
#include "support/killed_writer.hpp"

#include <gmock/gmock.h>

namespace presets_tests {
namespace {

namespace fs = std::filesystem;
using qm::sha256_hex;
using qm::presets::ChangedFile;
using test_support::read_file;

using SavedVariablesUndo = PresetsHome;

std::optional<std::string> file_text(const fs::path& path) {
  if (!fs::exists(path)) return std::nullopt;
  return read_file(path);
}

TEST(SavedVariablesChangeRecord, OneEntryPerFileWithItsCopyAndEveryWrittenContent) {
  const std::vector<qm::presets::PlannedWrite> writes = {
      {"/w/A/Core.lua", "one"}, {"/w/A/Casts.lua", "two"}, {"/w/A/Core.lua", "three"}};
  EXPECT_EQ(qm::presets::change_record(writes, {{"/w/A/Core.lua", "/b/A/Core.lua"}}),
            (std::vector<ChangedFile>{{"/w/A/Core.lua", "/b/A/Core.lua", {sha256_hex("one"), sha256_hex("three")}},
                                      {"/w/A/Casts.lua", std::nullopt, {sha256_hex("two")}}}));
}

TEST_F(SavedVariablesUndo, PutsBackOnlyWhatTheChangeWrote) {
  const auto file = [&](std::string_view account) { return saved_variables(account) / "TimelineReminders.lua"; };
  const auto copy = [&](std::string_view account, std::string_view text) {
    return home
        .write("appdata/Quillmarrow/Backups/saved-variables/b/" + std::string(account) + "/TimelineReminders.lua", text)
        .string();
  };
  const std::string written = "block written";
  const struct {
    const char* account;
    std::optional<std::string> now;  // nothing: no file there
    bool copied;
    bool copy_kept;
    std::optional<std::string> after;
  } cases[] = {
      {"WRITTEN", written, true, true, "the player's own"},
      {"CREATED", written, false, false, std::nullopt},
      {"EDITED", "changed by the game since", true, true, "changed by the game since"},
      {"NOT-YET", std::nullopt, true, true, std::nullopt},
      {"COPY-GONE", written, true, false, written},
  };
  std::vector<ChangedFile> record;
  std::vector<fs::path> half_written;
  for (const auto& c : cases) {
    add_account(c.account);
    if (c.now) write_saved_variable(c.account, "TimelineReminders.lua", *c.now);
    std::optional<std::string> backup;
    if (c.copied) backup = copy(c.account, "the player's own");
    if (c.copied && !c.copy_kept) fs::remove(*backup);
    record.push_back({file(c.account).string(), backup, {sha256_hex("an earlier content"), sha256_hex(written)}});
    half_written.push_back(test_support::leave_partial_of_killed_writer(file(c.account)));
  }

  for (int round = 0; round < 2; ++round) {  // undoing again changes nothing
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
  fs::create_directories(app_data() / "unreadable-copy");
  const qm::MaybeFailure failure = qm::presets::undo_saved_variables_change(
      {{first.string(), (app_data() / "unreadable-copy").string(), {sha256_hex("written")}},
       {second.string(), std::nullopt, {sha256_hex("written")}}});
  ASSERT_TRUE(failure);
  EXPECT_THAT(*failure, ::testing::HasSubstr("(os error 21)"));
  EXPECT_EQ(read_file(first), "written");
  EXPECT_FALSE(fs::exists(second));
}

TEST_F(SavedVariablesUndo, AnInterruptedAcceptanceIsUndoneAndOnlyItsRecordLeavesTheState) {
  EXPECT_EQ(qm::presets::undo_interrupted_acceptance(), std::nullopt);
  EXPECT_FALSE(fs::exists(state_file()));  // nothing recorded: nothing written

  const fs::path file = write_saved_variable("A", "TimelineReminders.lua", "written");
  qm::presets::AcceptanceState state = qm::presets::empty_acceptance_state();
  state.accepted["older"] = {"older", "1", "t", "older-b"};
  state.backups.push_back({"raid-b", "t", "raid", "2", {}});
  state.pending_acceptance =
      qm::presets::PendingAcceptance{"raid", "raid-b", {{file.string(), std::nullopt, {sha256_hex("written")}}}};
  ASSERT_TRUE(qm::presets::save_presets_state(state).ok());

  EXPECT_EQ(qm::presets::undo_interrupted_acceptance(), std::nullopt);
  EXPECT_FALSE(fs::exists(file));
  qm::presets::AcceptanceState expected = state;
  expected.pending_acceptance.reset();
  EXPECT_EQ(qm::presets::load_presets_state(), expected);

  // An undo that cannot finish keeps the record for the next try.
  write_saved_variable("A", "TimelineReminders.lua", "written");
  fs::create_directories(app_data() / "unreadable-copy");
  state.pending_acceptance->files[0].backup_path = (app_data() / "unreadable-copy").string();
  ASSERT_TRUE(qm::presets::save_presets_state(state).ok());
  EXPECT_TRUE(qm::presets::undo_interrupted_acceptance());
  EXPECT_EQ(qm::presets::load_presets_state().pending_acceptance, state.pending_acceptance);
}

}  // namespace
}  // namespace presets_tests
