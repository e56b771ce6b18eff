/*
 * Checks how a path spelled in any letter case is matched to the names that exist on disk. Each
 * component is looked up in the folder found for the one before it, so the walk goes from the base
 * folder, or from the root, down to the last name. The last test repeats this on mounted drives
 * that ignore case themselves.
 */
#include "common/files/case_insensitive_path.hpp"

#include "support/fuse_game_disk.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(CaseInsensitivePath, MatchesEachExistingComponentIgnoringAsciiCase) {
  test_support::TempDir dir;
  dir.write("World of Warcraft/_retail_/Interface/AddOns/Foo/foo.toc", "");
  const fs::path resolved =
      qm::resolve_ignoring_case(dir.path(), "world OF warcraft/_RETAIL_/interface/addons/FOO/FOO.TOC");
  EXPECT_EQ(resolved, dir.path() / "World of Warcraft/_retail_/Interface/AddOns/Foo/foo.toc");
}

TEST(CaseInsensitivePath, ExactSpellingWinsAndMissingTailIsKeptAsWritten) {
  test_support::TempDir dir;
  fs::create_directories(dir.path() / "icons");
  fs::create_directories(dir.path() / "ICONS");
  EXPECT_EQ(qm::resolve_ignoring_case(dir.path(), "ICONS"), dir.path() / "ICONS");
  EXPECT_EQ(qm::resolve_ignoring_case(dir.path(), "icons"), dir.path() / "icons");
  // Neither folder is spelled "Icons", and the expected choice is the lower-case one. The rest
  // does not exist and is appended as written.
  EXPECT_EQ(qm::resolve_ignoring_case(dir.path(), "Icons/New/Deeper"), dir.path() / "icons/New/Deeper");
  // Once a component is missing, nothing after it is looked up: the ICONS folder in the base has
  // no bearing on the one under Nope.
  EXPECT_EQ(qm::resolve_ignoring_case(dir.path(), "Nope/ICONS"), dir.path() / "Nope/ICONS");
}

TEST(CaseInsensitivePath, AbsolutePathResolvesFromTheRoot) {
  test_support::TempDir dir;
  fs::create_directories(dir.path() / "Games/Data");
  std::string upper = (dir.path() / "GAMES/data").string();
  EXPECT_EQ(qm::resolve_ignoring_case(fs::path(upper)), dir.path() / "Games/Data");
}

// On a case-insensitive drive every spelling opens: each component still resolves to the name
// the folder lists (lowntfs-3g's ignore_case lists every name in lower case).
TEST(CaseInsensitivePath, OnACaseInsensitiveDriveEachComponentIsTheListedName) {
  const struct {
    test_support::FuseFileSystem kind;
    const char* listed_addons;
    const char* listed_toc;
  } drives[] = {
      {test_support::FuseFileSystem::exfat, "Interface/AddOns", "MyAddon/MyAddon.toc"},
      {test_support::FuseFileSystem::ntfs_ignoring_case, "interface/addons", "myaddon/myaddon.toc"},
  };
  for (const auto& drive : drives) {
    const test_support::FuseGameDisk disk(drive.kind);
    // Skipping returns from the whole test, so when the first drive cannot be mounted the second
    // is not tried.
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    fs::create_directories(disk.path() / "Interface/AddOns/MyAddon");
    std::ofstream(disk.path() / "Interface/AddOns/MyAddon/MyAddon.toc") << "## Version: 1\n";
    EXPECT_EQ(qm::resolve_ignoring_case(disk.path(), "interface/Addons/MYADDON/myaddon.TOC"),
              disk.path() / drive.listed_addons / drive.listed_toc);
    // The existing part takes the listed names and the new part keeps its capitals, even on the
    // drive that lists names in lower case.
    EXPECT_EQ(qm::resolve_ignoring_case(disk.path(), "INTERFACE/AddOns/New/New.toc"),
              disk.path() / drive.listed_addons / "New/New.toc");
  }
}

}  // namespace
