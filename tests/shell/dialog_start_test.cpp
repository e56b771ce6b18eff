/*
 * Checks how dialog_start_for turns a suggested path into the folder a file dialog opens in and
 * the name it fills in. The first test passes an empty home, so a path without a usable folder
 * gives none; the second passes home folders and shows when they step in. Both work on real files
 * in a temporary folder, because the answer depends on what exists on disk.
 */
#include "shell/dialog_start.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DialogDefaultPath, FoldersOpenAsThemselvesAndFilesInTheirFolderWithTheirName) {
  test_support::TempDir temp;
  const auto report = temp.write("exports/report.json", "{}");
  const auto exports = report.parent_path().string();
  // Fixes the home to an empty string, so that no fallback can hide a missing folder.
  const auto dialog_start_for = [](const std::string& path) { return qm::shell::dialog_start_for(path, ""); };

  const auto folder = dialog_start_for(exports);
  EXPECT_EQ(folder.folder, exports);
  EXPECT_FALSE(folder.name);

  const auto existing = dialog_start_for(report.string());
  EXPECT_EQ(existing.folder, exports);
  EXPECT_EQ(existing.name, "report.json");
  EXPECT_TRUE(existing.names_existing_file);

  const auto fresh = dialog_start_for(exports + "/findings.md");
  EXPECT_EQ(fresh.folder, exports);
  EXPECT_EQ(fresh.name, "findings.md");
  EXPECT_FALSE(fresh.names_existing_file);

  // The parent folder does not exist, so it is dropped, but the file name is still worth offering.
  const auto nowhere = dialog_start_for((temp.path() / "missing/findings.md").string());
  EXPECT_FALSE(nowhere.folder);
  EXPECT_EQ(nowhere.name, "findings.md");

  const auto bare = dialog_start_for("manifest.json");
  EXPECT_FALSE(bare.folder);
  EXPECT_EQ(bare.name, "manifest.json");

  EXPECT_FALSE(dialog_start_for("").name);
}

TEST(DialogDefaultPath, StartsInTheHomeFolderWithoutAFolderOfItsOwn) {
  test_support::TempDir temp;
  const auto exports = temp.write("exports/report.json", "{}").parent_path().string();
  const std::string home = temp.path().string();
  // A usable folder in the path wins over the home. The home must exist as well: a missing or
  // empty one gives no folder at all.
  const struct {
    std::string path;
    std::string home;
    std::optional<std::string> folder;
  } cases[] = {
      {"", home, home},
      {(temp.path() / "missing/findings.md").string(), home, home},
      {"manifest.json", home, home},
      {exports, home, exports},
      {"", (temp.path() / "no-such-home").string(), std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::shell::dialog_start_for(c.path, c.home).folder, c.folder) << c.path;
  // Falling back to the home folder must not lose the suggested name.
  EXPECT_EQ(qm::shell::dialog_start_for("manifest.json", home).name, "manifest.json");
}

}  // namespace
