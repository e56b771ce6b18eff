/*
 * Checks the test that decides whether a folder is a retail install, using small folders built on
 * disk.
 */
#include "wow_path/retail_folder.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The name _retail_ is enough in any letter case, even for an empty folder. Under another name one
// mark is needed, and its kind counts: Wow.exe must be a file, while Interface or Data must be a
// folder.
TEST(RetailFolder, PassesOnTheNameOrTheGameFiles) {
  const struct {
    const char* folder;
    std::vector<const char*> files;
    std::vector<const char*> folders;
    bool expected;
  } cases[] = {
      {"_RETAIL_", {}, {}, true},
      {"Game", {"Wow.exe"}, {}, true},
      {"Game", {"WOW.EXE"}, {}, true},
      {"Game", {}, {"Wow.exe"}, false},
      {"Game", {}, {"interface"}, true},
      {"Game", {}, {"Data"}, true},
      {"Game", {"Data", "Interface"}, {}, false},
      {"Game", {}, {}, false},
  };
  for (const auto& c : cases) {
    // A new folder for each row, since several share the name "Game" and would otherwise see each
    // other's files.
    test_support::TempDir dir;
    const fs::path folder = dir.path() / c.folder;
    fs::create_directories(folder);
    for (const char* file : c.files) dir.write(std::string(c.folder) + "/" + file, "");
    for (const char* sub : c.folders) fs::create_directories(folder / sub);
    EXPECT_EQ(qm::wow_path::is_retail_folder(folder), c.expected) << c.folder << " " << c.files.size();
  }
}

TEST(RetailFolder, NeedsAnExistingDirectory) {
  test_support::TempDir dir;
  // A plain file with the right name must still fail.
  dir.write("_retail_", "a file");
  EXPECT_FALSE(qm::wow_path::is_retail_folder(dir.path() / "_retail_"));
  EXPECT_FALSE(qm::wow_path::is_retail_folder(dir.path() / "missing/_retail_"));
  fs::create_directories(dir.path() / "real/Data");
  // The link's own name says nothing, so it passes only because the Data folder is seen through
  // it.
  fs::create_directory_symlink(dir.path() / "real", dir.path() / "link");
  EXPECT_TRUE(qm::wow_path::is_retail_folder(dir.path() / "link"));
}

}  // namespace
