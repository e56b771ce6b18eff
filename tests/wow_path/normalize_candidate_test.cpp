/*
 * Checks how one text, typed or picked by a user, becomes a folder path. The fixture lays out real
 * folders, because names are matched against the disk without regard to case and links are
 * followed. The tests cover the plain forms in a table, then environment references, links and
 * Windows drive paths, which need their own setup.
 */
#include "wow_path/normalize_candidate.hpp"

#include "scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qm::wow_path::normalize_wow_candidate;

class NormalizeCandidate : public ::testing::Test {
 protected:
  NormalizeCandidate() {
    env.set("HOME", dir.path().string());
    // Expected paths are built from the resolved root, since results come back with links
    // resolved.
    root = fs::canonical(dir.path());
    dir.write("Games/World of Warcraft/_retail_/Wow.exe", "");
    dir.write("Games/World of Warcraft/_retail_/Interface/AddOns/Foo/Foo.toc", "");
    fs::create_directories(root / "Games/World of Warcraft/_retail_/Interface/ICONS");
    fs::create_directories(root / "Mods/AddOns");
    fs::create_directories(root / "Other/AddOns/_retail_");
  }
  // Returns text so that trailing slashes and odd letter case reach the function as written.
  std::string at(const char* relative) const { return (root / relative).string(); }

  test_support::TempDir dir;
  ScopedEnv env;
  fs::path root;
};

// Picks inside an install climb to its _retail_ folder, and the folder above steps down into it. A
// file inside an addon gives only the addon's folder, Foo. Mods/AddOns has no retail folder around
// or below it and stays itself, while Other/AddOns steps into its own. Paths that do not exist are
// only tidied as text: backslashes become slashes and the trailing one goes.
TEST_F(NormalizeCandidate, TurnsWhatTheUserPicksIntoTheRetailFolder) {
  const std::string retail = at("Games/World of Warcraft/_retail_");
  const struct {
    std::string input;
    std::optional<std::string> expected;
  } cases[] = {
      {at("Games/World of Warcraft/_retail_"), retail},
      {at("Games/World of Warcraft/_retail_/Wow.exe"), retail},
      {at("Games/World of Warcraft/_retail_/Interface/AddOns/"), retail},
      {at("Games/World of Warcraft/_retail_/Interface"), retail},
      {at("Games/World of Warcraft/_retail_/Interface/ICONS"), retail},
      {at("Games/World of Warcraft"), retail},
      {"  " + at("Games/World of Warcraft") + "//  ", retail},
      {"\"" + at("Games/World of Warcraft") + "\"", retail},
      {at("games/world of warcraft/_RETAIL_/"), retail},
      {at("GAMES/World Of Warcraft/_Retail_/interface/addons/foo/FOO.TOC"),
       at("Games/World of Warcraft/_retail_/Interface/AddOns/Foo")},
      {at("Mods/AddOns"), at("Mods/AddOns")},
      {at("Other/AddOns"), at("Other/AddOns/_retail_")},
      {at("Missing/Path/"), at("Missing/Path")},
      {at("Missing") + "\\Back\\Slashes\\", at("Missing/Back/Slashes")},
      {"Interface", std::nullopt},
      {"", std::nullopt},
      {"   \t ", std::nullopt},
      // "…/_retail_\0/../x" would be read by the system as the existing folder.
      {at("Games/World of Warcraft/_retail_") + std::string("\0/../x", 6), std::nullopt},
      {at("Games") + "/\x01/World of Warcraft", std::nullopt},
  };
  for (const auto& c : cases) {
    // Compared as strings because path equality treats doubled slashes as one and would hide a
    // separator left in the result.
    const auto result = normalize_wow_candidate(c.input);
    EXPECT_EQ(result ? std::optional<std::string>(result->string()) : std::nullopt, c.expected) << c.input;
  }
  EXPECT_FALSE(normalize_wow_candidate(std::nullopt));
}

// The reference uses the Windows form %NAME%. It must be replaced before the path is looked up,
// because the raw text is not absolute and would be refused.
TEST_F(NormalizeCandidate, ExpandsEnvironmentReferencesFirst) {
  env.set("QM_TEST_GAMES", root.string() + "/Games");
  EXPECT_EQ(normalize_wow_candidate("%QM_TEST_GAMES%/World of Warcraft").value(),
            root / "Games/World of Warcraft/_retail_");
}

// The answer names the link's target, so a folder reached by a link or directly gives the same
// path.
TEST_F(NormalizeCandidate, FollowsLinksToTheirTarget) {
  fs::create_directory_symlink(root / "Games/World of Warcraft", root / "wow-link");
  EXPECT_EQ(normalize_wow_candidate(at("wow-link")).value(), root / "Games/World of Warcraft/_retail_");
}

// C: is looked up as dosdevices/c: in the prefix, and following that link gives drive_c in the
// answer. Either kind of slash works, and the second text shows that the drive letter and folder
// names are matched without regard to case.
TEST_F(NormalizeCandidate, WindowsDrivePathGoesThroughTheWinePrefix) {
  fs::create_directories(root / "prefix/drive_c/Program Files (x86)/World of Warcraft/_retail_");
  fs::create_directories(root / "prefix/dosdevices");
  fs::create_directory_symlink("../drive_c", root / "prefix/dosdevices/c:");
  env.set("WINEPREFIX", at("prefix"));
  EXPECT_EQ(normalize_wow_candidate("C:\\Program Files (x86)\\World of Warcraft").value(),
            root / "prefix/drive_c/Program Files (x86)/World of Warcraft/_retail_");
  EXPECT_EQ(normalize_wow_candidate("c:/program files (x86)/world of warcraft/_RETAIL_/").value(),
            root / "prefix/drive_c/Program Files (x86)/World of Warcraft/_retail_");
  // A drive the prefixes do not hold stays a path text.
  EXPECT_EQ(normalize_wow_candidate("Q:\\Nowhere\\").value(), fs::path("Q:/Nowhere"));
}

}  // namespace
