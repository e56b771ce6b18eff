// Which texts make a game folder and which folder each makes: every command on the install road
// makes its folder here once, so the scan takes each folder made, and the install only those that
// also pass the retail check.
#include "wow_path/game_folder.hpp"

#include "scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "wow_path/retail_folder.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qm::wow_path::GameFolder;

// Lays out one install under Games and a plain Documents folder. HOME names a folder that is not
// created here, so the default prefixes offer nothing unless a test calls prefix_install.
class GameFolderTest : public ::testing::Test {
 protected:
  GameFolderTest() : root(fs::canonical(dir.path())) {
    env.set("HOME", (root / "home").string());
    dir.write("Games/World of Warcraft/_retail_/Wow.exe", "");
    fs::create_directories(retail() / "Interface/AddOns");
    fs::create_directories(root / "Documents");
  }

  fs::path retail() const { return root / "Games/World of Warcraft/_retail_"; }

  // A Wine prefix whose C: drive holds an install of its own.
  fs::path prefix_install() {
    const fs::path prefix = root / "prefix";
    fs::create_directories(prefix / "drive_c/Program Files/World of Warcraft/_retail_/Interface");
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
    // Calling this also changes the environment: from here on C: paths are translated through this
    // prefix, and detection can find its install.
    env.set("WINEPREFIX", prefix.string());
    return prefix / "drive_c/Program Files/World of Warcraft/_retail_";
  }

  test_support::TempDir dir;
  ScopedEnv env;
  fs::path root;
};

// A folder is made from any absolute path the text yields, whether or not it is a game folder or
// even exists. Blank texts, relative ones and those with control characters make none.
TEST_F(GameFolderTest, OnlyATextNamingAFolderMakesOne) {
  // Built before the table because the C: row is resolved through WINEPREFIX.
  const fs::path in_prefix = prefix_install();
  // An empty folder means that none is made, and retail is then not looked at. The Typo row keeps
  // its path but fails the retail check, since the name _retail_ counts only for a directory that
  // exists.
  const struct {
    std::optional<std::string> text;
    std::optional<fs::path> folder;
    bool retail;
  } cases[] = {
      {std::nullopt, std::nullopt, false},
      {"", std::nullopt, false},
      {" \t ", std::nullopt, false},
      {retail().string() + "/\x01/x", std::nullopt, false},
      {retail().string() + std::string("\0/../x", 6), std::nullopt, false},
      {"Interface", std::nullopt, false},
      {retail().string(), retail(), true},
      {(retail() / "Wow.exe").string(), retail(), true},
      {(retail() / "Interface/AddOns").string(), retail(), true},
      {(root / "games/world of warcraft").string(), retail(), true},
      {"C:\\Program Files\\World of Warcraft", in_prefix, true},
      {(root / "Documents").string(), root / "Documents", false},
      {(root / "Typo/_retail_").string(), root / "Typo/_retail_", false},
  };
  for (const auto& c : cases) {
    // The trace needs a text even for the row that has none.
    SCOPED_TRACE(c.text.value_or("(no text)"));
    const std::optional<GameFolder> made = GameFolder::named_by(c.text);
    // Stops the test on a mismatch, so the expected folder is not dereferenced below when it is
    // empty.
    ASSERT_EQ(made.has_value(), c.folder.has_value());
    if (!made) continue;
    EXPECT_EQ(made->path(), *c.folder);
    EXPECT_EQ(qm::wow_path::is_retail_folder(made->path()), c.retail);
  }
}

// Three stages: no source gives nothing, the prefix's install is found next, and then
// WOW_RETAIL_PATH outranks it. The variable names the Interface folder, so the answer also shows
// that its value is normalized up to the retail folder.
TEST_F(GameFolderTest, DetectionMakesTheFolderTheSearchFinds) {
  EXPECT_FALSE(GameFolder::detected());
  const fs::path in_prefix = prefix_install();
  EXPECT_EQ(GameFolder::detected().value().path(), in_prefix);
  env.set("WOW_RETAIL_PATH", (retail() / "Interface").string());
  EXPECT_EQ(GameFolder::detected().value().path(), retail());
}

}  // namespace
