// Start-up makes the player's files whole before the first command: an install an earlier process
// left half prepared is undone and its staging folder swept, before the surface answers anything.
#include "common/backup_index.hpp"
#include "install/install_backups.hpp"
#include "json/codec.hpp"
#include "lib/application.hpp"
#include "support/isolated_home.hpp"
#include "support/quiet_services.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(StartupRecovery, TheCommandSurfaceStartsOnlyAfterInterruptedInstallsAreMadeWhole) {
  test_support::TempDir home;
  test_support::ScopedEnv env;
  // The home is redirected before operation_folder is called, since that function is given no base
  // path of its own.
  test_support::isolate_home(env, home.path());
  const fs::path addons = home.path() / "wow/_retail_/Interface/AddOns";
  home.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
  // The half-prepared new copy lies beside the installed folder under the name that the record
  // below gives it.
  home.write("wow/_retail_/Interface/AddOns/.Core.qm-new-x/Core.toc", "## Version: 2\n");
  const fs::path staging = home.write("appdata/Quillmarrow/Staging/Core/20260301-101010-100-0001/Core.zip", "zip");
  const fs::path operation = qm::install::operation_folder("20260301-101010-100-0002", "Core");
  // The record is in the preparing state and names the installed folder, the new copy and the
  // backup place. Nothing is written at the backup place, so the installed Core is the only copy
  // of version 1 and has to survive the undo.
  const qm::BackupIndex interrupted{"Core", "Core Addon",
                                    {{"directory", (addons / "Core").string(), (operation / "Core").string()}},
                                    std::string(qm::kOperationPreparing),
                                    {{"directory", (addons / "Core").string(), (addons / ".Core.qm-new-x").string(),
                                      (operation / "Core").string(), false}}};
  ASSERT_EQ(qm::install::write_operation_index(operation, "backup.json", interrupted), std::nullopt);

  test_support::QuietServices quiet;
  // No command is called after this: building the surface alone has to do the recovery.
  const auto surface = qm::make_command_surface(quiet.services);

  EXPECT_EQ(test_support::read_file(addons / "Core/Core.toc"), "## Version: 1\n");
  EXPECT_FALSE(fs::exists(addons / ".Core.qm-new-x"));
  // The whole folder of the staged operation has to go, not just the archive in it.
  EXPECT_FALSE(fs::exists(staging.parent_path()));
  // The record is read back from disk: it is kept and marked as undone rather than deleted.
  const auto index = qm::json::decode<qm::BackupIndex>(test_support::read_file(operation / "backup.json"));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->state, qm::kOperationUndone);
}

}  // namespace
