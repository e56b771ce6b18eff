// Installs on a disk that really fills up: the app data folder on a small tmpfs of the test's own,
// filled so that the download, the extraction or the backup copy of the old add-on folder runs
// out of room. The answer says so in the system's words, the add-on folder and the app's own
// files stay as they were, and the same install goes through once the room is back.
#include "fake-service/fake_service.hpp"
#include "install/backups/backup_index.hpp"
#include "install/install_pipeline.hpp"
#include "json/codec.hpp"
#include "published_addon.hpp"
#include "support/scoped_env.hpp"
#include "support/small_tmpfs.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <fstream>
#include <random>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using test_support::file_tree;

constexpr std::uint64_t kMiB = 1 << 20;

// Bytes no archive makes smaller, so the payload, its extraction and a copy of the old folder
// each take about their size on the disk.
std::string incompressible(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

class FullDiskInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    service.start();
    env.set("LOCALAPPDATA", (disk.path() / "appdata").string()).set("QUILLMARROW_GITHUB_TOKEN", std::nullopt);
    home.write("wow/_retail_/Interface/AddOns/RoomyAddon/RoomyAddon.toc", "## Version: 1.0.0\n");
    home.write("wow/_retail_/Interface/AddOns/RoomyAddon/media.bin", incompressible(kMiB, 1));
    // A state file of the app's own, which a failed install must leave as it is.
    write_app_file("cleanup-state.json", R"({"kept":[]})");
  }

  fs::path app_data() const { return disk.path() / "appdata/Quillmarrow"; }
  fs::path addon() const { return home.path() / "wow/_retail_/Interface/AddOns/RoomyAddon"; }
  void write_app_file(const std::string& relative, const std::string& text) const {
    fs::create_directories((app_data() / relative).parent_path());
    std::ofstream(app_data() / relative) << text;
  }

  // The update: a new version of the add-on, about 1 MiB.
  qm::ManagedPackage roomy_update() {
    return published_addon(payloads, "RoomyAddon", "Roomy Addon",
                           {{"RoomyAddon.toc", "## Version: 1.1.0\n"}, {"media.bin", incompressible(kMiB, 2)}});
  }

  qm::OperationResult install(const qm::ManagedPackage& package) {
    return qm::install::install_package_core(package, home.path() / "wow/_retail_", home.path() / "resources");
  }

  test_support::SmallTmpfs disk{8 * kMiB};
  test_support::TempDir home;
  test_support::ScopedEnv env;
  fake_service::FakeService service;
  fake_service::PayloadRoutes payloads{service};
};

TEST_F(FullDiskInstall, EachStepThatRunsOutOfRoomSaysSoAndChangesNothing) {
  const qm::ManagedPackage package = roomy_update();
  const auto addon_before = file_tree(addon());
  const auto app_files_before = file_tree(app_data());
  // The download takes about 1 MiB of the app data folder, the extraction 1 MiB more, and the
  // copy of the old folder in the backup set a third.
  const struct {
    const char* step;
    std::uint64_t free;
  } cases[] = {
      {"download", kMiB / 2},
      {"extraction", 3 * kMiB / 2},
      {"backup copy of the old folder", 5 * kMiB / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    disk.leave_free(c.free);
    EXPECT_EQ(install(package),
              qm::operation_failure("\u2068Roomy Addon\u2069 install failed: No space left on device (os error 28)"));
    EXPECT_EQ(file_tree(addon()), addon_before);
    EXPECT_EQ(file_tree(app_data()), app_files_before);
  }

  disk.give_room_back();
  EXPECT_EQ(install(package), (qm::OperationResult{true, "\u2068Roomy Addon\u2069 installed.", 1}));
  EXPECT_EQ(test_support::read_file(addon() / "RoomyAddon.toc"), "## Version: 1.1.0\n");
  EXPECT_EQ(test_support::read_file(addon() / "media.bin"), incompressible(kMiB, 2));
  const auto index_files = file_tree(app_data() / "Backups");
  ASSERT_EQ(index_files.size(), 3u);  // the index and the two files of the old folder
  for (const auto& [relative, text] : index_files) {
    if (!relative.ends_with("backup.json")) continue;
    const auto index = qm::json::decode<qm::install::BackupIndex>(text);
    ASSERT_TRUE(index) << index.error();
    ASSERT_EQ(index->records.size(), 1u);
    EXPECT_EQ(file_tree(index->records[0].backup_path), addon_before);
  }
}

}  // namespace
}  // namespace install_tests
