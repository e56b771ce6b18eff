// Game folders laid out with links, as players lay them out: an Interface/AddOns that is a link to
// one folder shared between installs, and an add-on folder that is a link to the player's own copy.
// Installs and rollbacks work through the first and never write behind the second; a rollback puts
// back exactly what was there, a link as the same link. Every case runs with the backup set on the
// game folder's file system, and again on a tmpfs of its own where mounting one is allowed.
#include "fake-service/fake_service.hpp"
#include "install/install_pipeline.hpp"
#include "install/transaction/backup_rollback.hpp"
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

// One AddOns folder shared by a link: the install and its rollback work through it, and an
// add-on's own links come back as the same links.
TEST_P(LinkedFolders, ASharedAddOnsFolderRollsBackThroughItsLink) {
  const fs::path shared = home.path() / "shared/AddOns";
  home.write("shared/AddOns/Through/Through.toc", "## Version: 1.0.0\n");
  home.write("shared/AddOns/Through/old.lua", "-- old\n");
  home.write("libs/LibStub.lua", "-- lib\n");
  fs::create_directory_symlink(home.path() / "libs", shared / "Through/Libs");
  fs::create_symlink(home.path() / "libs/LibStub.lua", shared / "Through/stub.lua");
  fs::create_directory_symlink(shared, addons());
  const auto before = entry_tree(shared);

  ASSERT_EQ(install(through_update()), (qm::OperationResult{true, "\u2068Through\u2069 installed.", 1}));
  EXPECT_EQ(test_support::read_file(shared / "Through/new.lua"), "-- new\n");

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(qm::install::rollback_latest_in(retail()), (qm::OperationResult{true, "Rolled back Through.", 1}));
    EXPECT_EQ(entry_tree(shared), before);
    EXPECT_EQ(fs::read_symlink(addons()), shared);
  }
  EXPECT_EQ(test_support::read_file(home.path() / "libs/LibStub.lua"), "-- lib\n");
}

// An add-on folder that is a link to the player's own copy: the update moves the link into the
// backup set and puts a real folder in its place; the rollback puts the link back as it was.
TEST_P(LinkedFolders, ALinkedAddonFolderIsReplacedAsTheLinkAndComesBackAsIt) {
  const fs::path mine = home.path() / "mine/Through";
  home.write("mine/Through/Through.toc", "## Version: 0.9-dev\n");
  home.write("mine/Through/dev.lua", "-- mine\n");
  const auto my_copy = entry_tree(mine);
  fs::create_directories(addons());
  fs::create_directory_symlink(mine, addons() / "Through");

  ASSERT_EQ(install(through_update()), (qm::OperationResult{true, "\u2068Through\u2069 installed.", 1}));
  EXPECT_FALSE(fs::is_symlink(addons() / "Through"));
  EXPECT_EQ(entry_tree(addons() / "Through"),
            (std::map<std::string, std::string>{{"Through.toc", "## Version: 1.1.0\n"}, {"new.lua", "-- new\n"}}));
  EXPECT_EQ(entry_tree(mine), my_copy);

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(qm::install::rollback_latest_in(retail()), (qm::OperationResult{true, "Rolled back Through.", 1}));
    ASSERT_TRUE(fs::is_symlink(addons() / "Through"));
    EXPECT_EQ(fs::read_symlink(addons() / "Through"), mine);
    EXPECT_EQ(entry_tree(mine), my_copy);
    EXPECT_EQ(entry_tree(addons()), (std::map<std::string, std::string>{{"Through", "-> " + mine.string()}}));
  }
}

// A catalogue file meant for a folder that is a link to the player's own copy would be written
// behind that link: the install is refused before anything is placed.
TEST_P(LinkedFolders, NothingIsInstalledBehindALinkThePlayerMade) {
  const fs::path mine = home.path() / "mine/Notes";
  home.write("mine/Notes/Notes.toc", "## Version: dev\n");
  const auto my_copy = entry_tree(mine);
  fs::create_directories(addons());
  fs::create_directory_symlink(mine, addons() / "Notes");
  qm::ManagedPackage notes = published_addon(payloads, "NotesConfig", "Notes Config", {{"notes.lua", "-- guild\n"}});
  notes.install_targets = {{"file", "Interface/AddOns/Notes", std::nullopt, std::nullopt, {}, false}};

  EXPECT_EQ(install(notes),
            qm::operation_failure("\u2068Notes Config\u2069 install failed: \u2068Notes Config\u2069: install target "
                                  "Interface/AddOns/Notes leads outside the game folder."));
  EXPECT_EQ(entry_tree(mine), my_copy);
  EXPECT_EQ(entry_tree(addons()), (std::map<std::string, std::string>{{"Notes", "-> " + mine.string()}}));
}

}  // namespace
}  // namespace install_tests
