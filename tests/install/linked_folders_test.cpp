// Game folders laid out with links, as players lay them out: an add-on folder that is a link to the
// player's own copy. Installs and rollbacks never write behind it; a rollback puts back exactly
// what was there, a link as the same link. Every case runs with the backup set on the game
// folder's file system, and again on a tmpfs of its own where mounting one is allowed.
#include "fake-service/fake_service.hpp"
#include "install/backup_rollback.hpp"
#include "install/install_pipeline.hpp"
#include "published_addon.hpp"
#include "support/scoped_env.hpp"
#include "support/small_tmpfs.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using test_support::entry_tree;

class LinkedFolders : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    fs::path app_data = home.path() / "appdata";
    if (backup_set_elsewhere()) {
      disk = std::make_unique<test_support::SmallTmpfs>(16u << 20);
      if (!disk->mounted()) GTEST_SKIP() << disk->why_not();
      app_data = disk->path() / "appdata";
    }
    service.start();
    env.set("LOCALAPPDATA", app_data.string()).set("QUILLMARROW_GITHUB_TOKEN", std::nullopt);
    fs::create_directories(retail() / "Interface");
  }

  bool backup_set_elsewhere() const { return GetParam(); }
  fs::path retail() const { return home.path() / "wow/_retail_"; }
  fs::path addons() const { return retail() / "Interface/AddOns"; }

  qm::OperationResult install(const qm::ManagedPackage& package) {
    return qm::install::install_package_core(package, retail(), home.path() / "resources");
  }
  qm::ManagedPackage through_update() {
    return published_addon(payloads, "Through", "Through",
                           {{"Through.toc", "## Version: 1.1.0\n"}, {"new.lua", "-- new\n"}});
  }

  test_support::TempDir home;
  std::unique_ptr<test_support::SmallTmpfs> disk;
  test_support::ScopedEnv env;
  fake_service::FakeService service;
  fake_service::PayloadRoutes payloads{service};
};

INSTANTIATE_TEST_SUITE_P(BackupSet, LinkedFolders, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnAnotherFileSystem" : "OnTheSameFileSystem"; });

// An add-on folder that is a link to the player's own copy: the update moves the link into the
// backup set and puts a real folder in its place; the rollback puts the link back as it was.
TEST_P(LinkedFolders, ALinkedAddonFolderIsReplacedAsTheLinkAndComesBackAsIt) {
  const fs::path mine = home.path() / "mine/Through";
  home.write("mine/Through/Through.toc", "## Version: 0.9-dev\n");
  home.write("mine/Through/dev.lua", "-- mine\n");
  const auto my_copy = entry_tree(mine);
  fs::create_directories(addons());
  fs::create_directory_symlink(mine, addons() / "Through");

  ASSERT_EQ(install(through_update()), (qm::OperationResult{true, "Through installed.", 1}));
  EXPECT_FALSE(fs::is_symlink(addons() / "Through"));
  EXPECT_EQ(entry_tree(addons() / "Through"),
            (std::map<std::string, std::string>{{"Through.toc", "## Version: 1.1.0\n"}, {"new.lua", "-- new\n"}}));
  EXPECT_EQ(entry_tree(mine), my_copy);

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(qm::install::rollback_latest_body(retail()), (qm::OperationResult{true, "Rolled back Through.", 1}));
    ASSERT_TRUE(fs::is_symlink(addons() / "Through"));
    EXPECT_EQ(fs::read_symlink(addons() / "Through"), mine);
    EXPECT_EQ(entry_tree(mine), my_copy);
    EXPECT_EQ(entry_tree(addons()), (std::map<std::string, std::string>{{"Through", "-> " + mine.string()}}));
  }
}

}  // namespace
}  // namespace install_tests
