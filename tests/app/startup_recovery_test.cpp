// Start-up makes the player's files whole before the first command: an install an earlier process
// left half prepared is undone and its staging folder swept, SavedVariables changes left under way
// are undone and the safe writer's abandoned temporaries swept, before the surface answers anything.
#include "app/application.hpp"
#include "common/app_data_dir.hpp"
#include "common/sha256_text.hpp"
#include "install/backups/backup_index.hpp"
#include "install/backups/install_backups.hpp"
#include "json/codec.hpp"
#include "presets/acceptance_state.hpp"
#include "presets/mplus_trash_journal.hpp"
#include "support/held_data_folder.hpp"
#include "support/isolated_home.hpp"
#include "support/killed_writer.hpp"
#include "support/quiet_services.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The state on disk is an install stopped before anything was swapped: version 1 is still live in
// AddOns, version 2 waits beside it under a dotted name, and the index says preparing. Recovery
// therefore has to keep the live folder and remove the prepared one.
TEST(StartupRecovery, TheCommandSurfaceStartsOnlyAfterInterruptedInstallsAreMadeWhole) {
  test_support::TempDir home;
  test_support::ScopedEnv env;
  test_support::isolate_home(env, home.path());
  const fs::path addons = home.path() / "wow/_retail_/Interface/AddOns";
  home.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
  home.write("wow/_retail_/Interface/AddOns/.Core.qm-new-x/Core.toc", "## Version: 2\n");
  const fs::path staging = home.write("appdata/Quillmarrow/Staging/Core/20260301-101010-100-0001/Core.zip", "zip");
  const fs::path operation = qm::install::operation_folder("20260301-101010-100-0002", "Core");
  // The operation folder holds no copy of Core at this point, since the test never creates one.
  // Undoing must cope with a planned backup that was never made, and must not take the live folder
  // away while looking for it.
  const qm::install::BackupIndex interrupted{
      "Core",
      "Core Addon",
      {{"directory", (addons / "Core").string(), (operation / "Core").string()}},
      std::string(qm::install::kOperationPreparing),
      {{"directory", (addons / "Core").string(), (addons / ".Core.qm-new-x").string(), (operation / "Core").string(),
        false}}};
  ASSERT_EQ(qm::install::write_operation_index(operation, "backup.json", interrupted), std::nullopt);

  test_support::QuietServices quiet;
  // No command is sent to the surface afterwards, so whatever the checks below find was done while
  // it was being built.
  const auto surface = qm::make_command_surface(quiet.services, test_support::hold_data_folder());

  EXPECT_EQ(test_support::read_file(addons / "Core/Core.toc"), "## Version: 1\n");
  EXPECT_FALSE(fs::exists(addons / ".Core.qm-new-x"));
  // The check is on the folder that held the archive, so deleting the zip alone would not pass.
  EXPECT_FALSE(fs::exists(staging.parent_path()));
  const auto index = qm::json::decode<qm::install::BackupIndex>(test_support::read_file(operation / "backup.json"));
  ASSERT_TRUE(index);
  // The index stays on disk with a new state instead of being deleted, so the record of the
  // interrupted operation can still be read.
  EXPECT_EQ(index->state, qm::install::kOperationUndone);
}

TEST(StartupRecovery, UndoesInterruptedSavedVariablesChangesAndSweepsLeftovers) {
  test_support::TempDir home;
  test_support::ScopedEnv env;
  test_support::isolate_home(env, home.path());
  const fs::path accepted = home.write("wow/WTF/Account/A/SavedVariables/TimelineReminders.lua", "half accepted");
  const fs::path trash = home.write("wow/WTF/Account/A/SavedVariables/ExwindCore.lua", "half written set");
  qm::presets::AcceptanceState state = qm::presets::empty_acceptance_state();
  // The digest is that of the text just written, so the record matches the file on disk. With
  // nullopt as the middle value, undoing ends with the file gone, not with other contents put
  // back.
  state.pending_acceptance = qm::presets::PendingAcceptance{
      "raid", "raid-b", {{accepted.string(), std::nullopt, {qm::sha256_hex("half accepted")}}}};
  ASSERT_TRUE(qm::presets::save_presets_state(state).ok());
  ASSERT_EQ(
      qm::presets::record_mplus_trash_setup({{trash.string(), std::nullopt, {qm::sha256_hex("half written set")}}}),
      std::nullopt);
  // The abandoned temporary belongs to a file that neither journal mentions, so only the general
  // sweep can remove it.
  const fs::path leftover = test_support::leave_partial_of_killed_writer(qm::app_data_dir() / "toolkit-cache.json");

  test_support::QuietServices quiet;
  const auto surface = qm::make_command_surface(quiet.services, test_support::hold_data_folder());

  EXPECT_FALSE(fs::exists(accepted));
  EXPECT_FALSE(fs::exists(trash));
  // The pending entry must be cleared along with the file it named; a later start then finds
  // nothing left to undo.
  EXPECT_EQ(qm::presets::load_presets_state(), qm::presets::empty_acceptance_state());
  EXPECT_FALSE(fs::exists(qm::presets::mplus_trash_journal_path()));
  EXPECT_FALSE(fs::exists(leftover));
}

}  // namespace
