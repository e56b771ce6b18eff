/*
 * Checks where the search for the retail folder looks and which source wins when several hold one.
 * The fixture builds a fake home, Wine prefixes and game folders inside a temporary folder, and
 * each of its tests then compares the detected path with the folder that should win. Two further
 * tests exercise the parts by themselves: the candidate list, which drops repeats, and the reader
 * that takes the first readable product database from a queue.
 */
#include "wow_path/detect_retail_path.hpp"

#include "scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qm::wow_path::detect_wow_retail_path;

// A fake home with Wine prefixes the way the launchers lay them out.
class DetectRetailPath : public ::testing::Test {
 protected:
  // The root is made canonical because the answers are compared as text, and the temporary folder
  // may itself be reached through a link.
  DetectRetailPath() : root(fs::canonical(dir.path())) {
    fs::create_directories(home());
    env.set("HOME", home().string());
  }

  fs::path home() const { return root / "home"; }

  // A prefix with drive_c and the given extra drive letters linked to folders of the test.
  fs::path make_prefix(const fs::path& prefix, std::vector<std::pair<char, fs::path>> drives = {}) {
    fs::create_directories(prefix / "drive_c");
    fs::create_directories(prefix / "dosdevices");
    // The relative target is resolved from dosdevices, so c: leads to this prefix's own drive_c.
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
    for (const auto& [letter, target] : drives) {
      fs::create_directories(target);
      fs::create_directory_symlink(target, prefix / "dosdevices" / (std::string(1, letter) + ":"));
    }
    return prefix;
  }

  fs::path make_retail(const fs::path& folder) {
    fs::create_directories(folder / "Interface/AddOns");
    return folder;
  }

  std::optional<std::string> expect_path(const fs::path& path) { return path.string(); }

  // Declared before root, whose initializer calls dir.path(); members are built in this order.
  test_support::TempDir dir;
  ScopedEnv env;
  fs::path root;
};

// Walks down the order of precedence. A requested folder beats WOW_RETAIL_PATH, and a requested
// Wow.exe stands for the folder holding it. A request for a missing folder, or no request, falls
// through to the variable.
TEST_F(DetectRetailPath, RequestedFolderComesFirstThenTheEnvironment) {
  const fs::path requested = make_retail(root / "Requested/_retail_");
  const fs::path configured = make_retail(root / "Configured/_retail_");
  env.set("WOW_RETAIL_PATH", configured.string());
  EXPECT_EQ(detect_wow_retail_path(requested.string()), expect_path(requested));
  dir.write("Requested/_retail_/Wow.exe", "");
  EXPECT_EQ(detect_wow_retail_path((requested / "Wow.exe").string()), expect_path(requested));
  EXPECT_EQ(detect_wow_retail_path((root / "Nowhere").string()), expect_path(configured));
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), expect_path(configured));
}

// The requested folder exists but has neither the name nor the contents of a game folder, and the
// default prefix is empty, so neither the request nor the search yields an answer.
TEST_F(DetectRetailPath, NothingQualifiesGivesNothing) {
  make_prefix(home() / ".wine");
  fs::create_directories(root / "NotAGame");
  EXPECT_EQ(detect_wow_retail_path((root / "NotAGame").string()), std::nullopt);
}

// The database names its folder in lower case on drive d:, while the disk has "Installs/World of
// Warcraft". The expected answer therefore needs both steps: d: followed through its dosdevices
// link to second-disk, then each name matched without regard to case.
TEST_F(DetectRetailPath, ProductDatabaseInstallFolderIsTranslatedThroughTheDriveLinks) {
  const fs::path prefix = make_prefix(home() / ".wine", {{'d', root / "second-disk"}});
  const fs::path retail = make_retail(root / "second-disk/Installs/World of Warcraft/_retail_");
  // Also a usual folder on the same drive: the database's folder must win over it.
  make_retail(root / "second-disk/Games/World of Warcraft/_retail_");
  // The length is passed because the bytes include a zero, where the constructor taking only a
  // pointer would stop.
  std::string bytes("\x0a\x12\x05wow\x12\x00", 9);
  bytes += "E:\\Caf\xc3\xa9\\World of Warcraft\x1a";  // a non-ASCII character breaks a match
  // The prefix bytes stand in a literal of their own because a hex escape takes every hex digit
  // after it: "\x01d:" would read the drive letter as part of the escape.
  bytes += std::string("\x22\x01", 2) + "d:\\installs\\world of warcraft\\_retail_\x1a\xff\xfe";
  const fs::path db = prefix / "drive_c/ProgramData/Battle.net/Agent/product.db";
  fs::create_directories(db.parent_path());
  // write takes a path relative to the temporary folder, so the absolute database path is cut back
  // to one.
  dir.write(fs::relative(db, root).string(), bytes);
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), expect_path(retail));
}

// The first search finds nothing because "Elsewhere" is not among the folders tried on a drive,
// and the database lies outside the prefix. Once ProgramData points at it, D: is still translated
// through the prefix's link, and the search steps down from the named folder into _retail_.
TEST_F(DetectRetailPath, ProgramDataVariableNamesAnotherDatabase) {
  make_prefix(home() / ".wine", {{'d', root / "second-disk"}});
  const fs::path retail = make_retail(root / "second-disk/Elsewhere/World of Warcraft/_retail_");
  // The leading byte is a separate literal so that the D, a hex digit, is not taken into the
  // escape.
  dir.write("program-data/Battle.net/Agent/product.db",
            std::string("\x01", 1) + "D:\\Elsewhere\\World of Warcraft\x02");
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), std::nullopt);
  env.set("ProgramData", (root / "program-data").string());
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), expect_path(retail));
}

TEST_F(DetectRetailPath, ProgramFilesOfTheLaunchersPrefixes) {
  const fs::path lutris = make_prefix(home() / "Games/battlenet");
  const fs::path retail = make_retail(lutris / "drive_c/Program Files (x86)/World of Warcraft/_retail_");
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), expect_path(retail));
}

// The Steam prefix has the game on an extra drive e:, under Blizzard, and the Bottles prefix has
// it on its own C: drive. The order of the prefixes decides between them, not the kind of drive.
TEST_F(DetectRetailPath, UsualFoldersOnEveryDriveOfSteamAndBottlesPrefixes) {
  const fs::path steam =
      make_prefix(home() / ".local/share/Steam/steamapps/compatdata/123/pfx", {{'e', root / "games-disk"}});
  const fs::path retail = make_retail(root / "games-disk/Blizzard/World of Warcraft/_retail_");
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), expect_path(retail));
  (void)steam;

  const fs::path bottles = make_prefix(home() / ".local/share/bottles/bottles/Battle");
  const fs::path earlier = make_retail(bottles / "drive_c/Battle.net/World of Warcraft/_retail_");
  // The Steam prefix comes before Bottles, so its folder still wins.
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), expect_path(retail));
  // With the winning folder gone the same search must reach Bottles, which shows that its folder
  // was a valid candidate and had only been outranked.
  fs::remove_all(root / "games-disk/Blizzard");
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), expect_path(earlier));
}

// ProgramFiles is set first and found alone, then ProgramFiles(x86) takes over once set, so the
// winner depends on a fixed order and not on which variable happens to exist.
TEST_F(DetectRetailPath, ProgramFilesVariablesInTheirOrder) {
  const fs::path x86 = make_retail(root / "pf86/World of Warcraft/_retail_");
  const fs::path plain = make_retail(root / "pf/World of Warcraft/_retail_");
  env.set("ProgramFiles", (root / "pf").string());
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), expect_path(plain));
  env.set("ProgramFiles(x86)", (root / "pf86").string());
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), expect_path(x86));
}

// Both prefixes hold the game at the same place inside drive_c, so only the order of the prefixes
// can decide the answer.
TEST_F(DetectRetailPath, WinePrefixVariableComesBeforeTheDefaultPrefix) {
  const fs::path chosen = make_prefix(root / "chosen-prefix");
  const fs::path in_chosen = make_retail(chosen / "drive_c/World of Warcraft/_retail_");
  const fs::path standard = make_prefix(home() / ".wine");
  make_retail(standard / "drive_c/World of Warcraft/_retail_");
  env.set("WINEPREFIX", chosen.string());
  EXPECT_EQ(detect_wow_retail_path(std::nullopt), expect_path(in_chosen));
}

// Five calls leave two entries. The second differs from the first only in letter case and a
// trailing slash, and the blank text and the missing one add nothing. The spelling added first is
// the one kept.
TEST(WowCandidates, SameFolderInAnotherLetterCaseIsListedOnce) {
  qm::wow_path::WowCandidates candidates;
  qm::wow_path::add_wow_candidate(candidates, "/nowhere/World of Warcraft");
  qm::wow_path::add_wow_candidate(candidates, "/NOWHERE/world of warcraft/");
  qm::wow_path::add_wow_candidate(candidates, "  ");
  qm::wow_path::add_wow_candidate(candidates, std::nullopt);
  qm::wow_path::add_wow_candidate(candidates, "/nowhere/Other");
  ASSERT_EQ(candidates.paths.size(), 2u);
  EXPECT_EQ(candidates.paths[0], fs::path("/nowhere/World of Warcraft"));
}

// The reader takes entries off the front of the queue it is given. It passes over the missing file
// and the folder, returns the third entry's bytes with its prefixes, and leaves one entry behind.
// The second call uses that one up, finds nothing to read and leaves the queue empty, so a caller
// can call again to try the next database.
TEST(ProductDbRead, PassesOverWhatCannotBeRead) {
  test_support::TempDir dir;
  fs::create_directories(dir.path() / "folder.db");
  const fs::path file = dir.write("product.db", std::string("a\0b", 3));
  std::deque<qm::wow_path::ProductDb> remaining{{dir.path() / "missing.db", {}},
                                                {dir.path() / "folder.db", {}},
                                                {file, {"/prefix"}},
                                                {dir.path() / "after.db", {}}};
  const auto content = qm::wow_path::read_product_db_candidates(remaining);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->bytes, std::string("a\0b", 3));
  EXPECT_EQ(content->prefixes, std::vector<fs::path>{"/prefix"});
  EXPECT_EQ(remaining.size(), 1u);
  EXPECT_FALSE(qm::wow_path::read_product_db_candidates(remaining));
  EXPECT_TRUE(remaining.empty());
}

}  // namespace
