// Accepting a preset on a disk that really fills up, by command as the page does: a small tmpfs
// of the test's own holds either the app data folder (the backup copy of the SavedVariables runs
// out of room) or the game folder (a new SavedVariables file written beside the old one does).
// The answer says so in the system's words, every SavedVariables file and the app's own files
// stay as they were, and the same acceptance goes through once the room is back.
#include "json/codec.hpp"
#include "preset_fixture.hpp"
#include "presets/acceptance_state.hpp"
#include "support/command_harness.hpp"
#include "support/small_tmpfs.hpp"

#include <gmock/gmock.h>

#include <fstream>

namespace presets_tests {
namespace {

namespace fs = std::filesystem;
using test_support::file_tree;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::uint64_t kKiB = 1024;

class FullDiskPreset : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    harness.env.set("QUILLMARROW_VIEWER_TIER", "member")
        .set("QMW_ENV", std::nullopt)
        .set("QUILLMARROW_TOOLKIT_URL", std::nullopt);
    qm::PresetDefinition raid = reminders_preset("raid", "1", "{\"reminders\":[" + reminder_entry(2902, 1) + "]}");
    raid.tier = "member";
    qm::ToolkitSnapshot toolkit;
    toolkit.version = "2.0.0";
    toolkit.presets = {raid};
    harness.state.with_session([&](qm::SessionState& session) { session.toolkit = toolkit; });
  }

  // Places the app data folder and the game folder, each on the tmpfs or beside it, and writes
  // two accounts' SavedVariables there: a small one first, then one of 256 KiB.
  void lay_out(bool app_data_on_disk, bool game_on_disk) {
    app_data_ = (app_data_on_disk ? disk.path() : harness.home.path()) / "appdata";
    retail_ = (game_on_disk ? disk.path() : harness.home.path()) / "wow/_retail_";
    harness.env.set("LOCALAPPDATA", app_data_.string());
    write(app_data_ / "Quillmarrow/presets-state.json", R"({"accepted":{},"declined":{},"backups":[]})");
    write(saved_variables("A"), "LiquidRemindersSaved = {settings = {scale = 1}}\n");
    write(saved_variables("B"), "LiquidRemindersSaved = {notes = \"" + std::string(256 * kKiB, 'x') + "\"}\n");
  }

  static void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path saved_variables(const std::string& account) const {
    return retail_ / "WTF/Account" / account / "SavedVariables/TimelineReminders.lua";
  }
  fs::path accounts() const { return retail_ / "WTF"; }
  fs::path app_data() const { return app_data_ / "Quillmarrow"; }

  qm::CommandAnswer accept() {
    return harness.call("accept_preset", qm::json::Object{{"presetId", "raid"}, {"retailPath", retail_.string()}});
  }

  test_support::SmallTmpfs disk{4 * 1024 * kKiB};
  test_support::CommandHarness harness;
  fs::path app_data_;
  fs::path retail_;
};

TEST_F(FullDiskPreset, ABackupCopyThatRunsOutOfRoomSaysSoAndChangesNothing) {
  lay_out(/*app_data_on_disk=*/true, /*game_on_disk=*/false);
  const auto game_before = file_tree(accounts());
  const std::string state_before = test_support::read_file(app_data() / "presets-state.json");
  disk.leave_free(64 * kKiB);

  const qm::CommandAnswer refused = accept();
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.body, "No space left on device (os error 28)");
  EXPECT_EQ(file_tree(accounts()), game_before);
  EXPECT_EQ(test_support::read_file(app_data() / "presets-state.json"), state_before);

  disk.give_room_back();
  const qm::CommandAnswer accepted = accept();
  ASSERT_TRUE(accepted.success) << accepted.body;
  EXPECT_THAT(test_support::read_file(saved_variables("B")), HasSubstr("-- >>> Quillmarrow managed config: raid"));
}

TEST_F(FullDiskPreset, ASavedVariablesWriteThatRunsOutOfRoomIsUndoneAndSaysSo) {
  lay_out(/*app_data_on_disk=*/false, /*game_on_disk=*/true);
  const auto game_before = file_tree(accounts());
  // Account A's new file fits beside its old one; B's does not, so A's never replaces the old one.
  disk.leave_free(64 * kKiB);

  const qm::CommandAnswer refused = accept();
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.body, "No space left on device (os error 28)");
  EXPECT_EQ(file_tree(accounts()), game_before);
  // Nothing is accepted or under way; the copies taken stay recorded, as after any failed write.
  const qm::presets::AcceptanceState state = qm::presets::load_presets_state();
  EXPECT_THAT(state.accepted, IsEmpty());
  EXPECT_EQ(state.pending_acceptance, std::nullopt);
  ASSERT_EQ(state.backups.size(), 1u);
  for (const qm::presets::BackupFile& file : state.backups[0].files)
    EXPECT_EQ(test_support::read_file(file.backup_path), test_support::read_file(file.original_path));

  disk.give_room_back();
  const qm::CommandAnswer accepted = accept();
  ASSERT_TRUE(accepted.success) << accepted.body;
  EXPECT_THAT(test_support::read_file(saved_variables("A")), HasSubstr("-- >>> Quillmarrow managed config: raid"));
  EXPECT_THAT(test_support::read_file(saved_variables("B")), HasSubstr("-- >>> Quillmarrow managed config: raid"));
}

}  // namespace
}  // namespace presets_tests
