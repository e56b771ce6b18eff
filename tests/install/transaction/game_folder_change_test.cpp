// Changes of the game folder once the app has stopped (its last window closed): none begins, so
// the folder stays its old self and nothing is built beside it or kept in the backup set.
#include "install/transaction/game_folder_change.hpp"

#include "common/stop_signal.hpp"
#include "install/backups/install_backups.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

namespace fs = std::filesystem;

// The stop is the whole process's, so the case runs in a process of its own.
TEST(GameFolderChangeDeathTest, NoChangeBeginsOnceTheAppStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test_support::TempDir files;
  test_support::ScopedEnv env;
  env.set("LOCALAPPDATA", (files.path() / "appdata").string());
  files.write("wow/_retail_/Interface/AddOns/Core/Core.toc", "## Version: 1\n");
  files.write("new/Core/Core.toc", "## Version: 2\n");
  const fs::path addons = files.path() / "wow/_retail_/Interface/AddOns";
  const auto old_tree = test_support::file_tree(addons);
  const qm::install::GameFolderOperation update{qm::install::operation_folder("20260301-101010-100-0001", "Core"),
                                                "backup.json", "Core", "Core Addon", qm::install::OldEntries::back_up};
  EXPECT_EXIT(
      {
        qm::app_stop().raise();
        const auto outcome = qm::install::change_game_folder(
            update, {{addons / "Core", true, {files.path() / "new/Core"}, true, false}});
        std::cerr << "failure: " << (outcome.failure ? *outcome.failure : std::string("<none>")) << std::endl;
        const bool untouched = test_support::file_tree(addons) == old_tree && outcome.records.empty() &&
                               !fs::exists(files.path() / "appdata/Quillmarrow/Backups");
        std::exit(untouched ? 0 : 1);
      },
      testing::ExitedWithCode(0), "failure: Quillmarrow is closing: the game folder is left as it was");
}

}  // namespace
