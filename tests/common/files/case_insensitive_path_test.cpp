#include "common/files/case_insensitive_path.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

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
  EXPECT_EQ(qm::resolve_ignoring_case(dir.path(), "Icons/New/Deeper"), dir.path() / "icons/New/Deeper");
  EXPECT_EQ(qm::resolve_ignoring_case(dir.path(), "Nope/ICONS"), dir.path() / "Nope/ICONS");
}

TEST(CaseInsensitivePath, AbsolutePathResolvesFromTheRoot) {
  test_support::TempDir dir;
  fs::create_directories(dir.path() / "Games/Data");
  std::string upper = (dir.path() / "GAMES/data").string();
  EXPECT_EQ(qm::resolve_ignoring_case(fs::path(upper)), dir.path() / "Games/Data");
}

}  // namespace
