// Which game-folder paths an install target occupies, and whether that list is complete.
#include "install/cleanup/install_target_paths.hpp"

#include "install/cleanup/expected_file_folders.hpp"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::InstallTarget;
using qm::install::install_target_paths;
using ::testing::ElementsAre;

// Nothing is created at this path; the expected results follow from the target's metadata.
const fs::path kRetail = "/games/wow/_retail_";

InstallTarget target(std::string type, std::string path, std::optional<std::string> addon_folder = std::nullopt,
                     std::vector<std::string> expected = {}, bool multi_folder = false) {
  return {std::move(type), std::move(path), std::move(addon_folder), std::nullopt, std::move(expected), multi_folder};
}

TEST(InstallTargetPaths, IconTargetsNeedTheirExpectedFiles) {
  // An icon target without expected files yields no path, even though it names the icons folder.
  // That folder is shared with other icons, so it must not be taken for the item's own.
  const auto none = install_target_paths(target("icons", "Interface/ICONS"), kRetail, "item");
  EXPECT_TRUE(none.paths.empty());
  EXPECT_FALSE(none.precise);

  // The type is matched in any case, the blank path falls back to the icons folder, and the
  // backslash in "sub\\b.blp" separates folders.
  const auto two = install_target_paths(target("ICONS", "", std::nullopt, {"a.blp", "sub\\b.blp"}), kRetail, "item");
  EXPECT_THAT(two.paths, ElementsAre(kRetail / "Interface/ICONS/a.blp", kRetail / "Interface/ICONS/sub/b.blp"));
  EXPECT_TRUE(two.precise);
}

TEST(InstallTargetPaths, AddonTargetsNameTheirFolder) {
  // The folder comes from addonFolder, then from the path's last segment, then from the item's id;
  // blanks are trimmed and a blank value falls through. With multi-folder set, the folders of the
  // expected files count too. In the last case "dbm-core" and "DBM-Core" are one folder, spelled
  // as the first expected file has it, and "DBM-Raids" is added.
  const struct {
    const char* label;
    InstallTarget target;
    std::vector<fs::path> paths;
    bool precise;
  } cases[] = {
      {"addonFolder trimmed", target("addon", "ignored", "  Plater  "), {kRetail / "Interface/AddOns/Plater"}, true},
      {"last segment of the path",
       target("Addon", "Interface/AddOns/Details"),
       {kRetail / "Interface/AddOns/Details"},
       true},
      {"single segment", target("addon", " WeakAuras "), {kRetail / "Interface/AddOns/WeakAuras"}, true},
      {"only the AddOns folder falls back to the id",
       target("addon", "interface\\addons"),
       {kRetail / "Interface/AddOns/item"},
       true},
      {"blank addonFolder falls back to the path",
       target("addon", "Interface/AddOns/Foo", "  "),
       {kRetail / "Interface/AddOns/Foo"},
       true},
      {"multi-folder naming none stays imprecise",
       target("addon", "", "Main", {" / ", ""}, true),
       {kRetail / "Interface/AddOns/Main"},
       false},
      {"multi-folder folders once, as first named",
       target("addon", "", "dbm-core", {"Interface/AddOns/DBM-Core/DBM-Core.toc", "dbm-core/x.lua", "DBM-Raids/a.toc"},
              true),
       {kRetail / "Interface/AddOns/DBM-Core", kRetail / "Interface/AddOns/DBM-Raids"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The padded id shows that the fallback trims it: the case that ends at AddOns gives "item".
    const auto found = install_target_paths(c.target, kRetail, " item ");
    EXPECT_EQ(found.paths, c.paths);
    EXPECT_EQ(found.precise, c.precise);
  }
}

TEST(InstallTargetPaths, OtherTargetsLieBelowTheirPath) {
  // Expected files are joined to the path one by one, so the folder Fonts itself is not among the
  // results.
  const auto files = install_target_paths(target("file", "Fonts", std::nullopt, {"a.ttf", "x/b.ttf"}), kRetail, "i");
  EXPECT_THAT(files.paths, ElementsAre(kRetail / "Fonts/a.ttf", kRetail / "Fonts/x/b.ttf"));
  EXPECT_TRUE(files.precise);

  // With no expected files the path itself is the result, trimmed and with backslashes read as
  // separators. Unlike an icon target, this counts as precise.
  const auto folder = install_target_paths(target("config", " WTF\\Config "), kRetail, "i");
  EXPECT_THAT(folder.paths, ElementsAre(kRetail / "WTF/Config"));
  EXPECT_TRUE(folder.precise);

  // A blank path would mean the game folder itself, so it gives no path and is not precise.
  const auto nothing = install_target_paths(target("asset", "  "), kRetail, "i");
  EXPECT_TRUE(nothing.paths.empty());
  EXPECT_FALSE(nothing.precise);
}

// A cleanup removes what these paths name, so metadata that reaches past its folder (an icon
// "file" that is an add-on, a folder named "..") names nothing at all.
TEST(InstallTargetPaths, TargetsThatReachOutsideTheirFolderNameNothing) {
  // One bad name spoils its whole target: the harmless "ok.blp" is dropped along with the file
  // that climbs out. The string holding a NUL is built with its length, 5, because a plain literal
  // would end at "Pkg" and the case would test nothing.
  const struct {
    const char* label;
    InstallTarget target;
  } cases[] = {
      {"icon that climbs into AddOns", target("icons", "", std::nullopt, {"ok.blp", "../AddOns/Plater"})},
      {"icon with an absolute path", target("icons", "", std::nullopt, {"/home/player/.ssh/id_x"})},
      {"add-on folder ..", target("addon", "", "..")},
      {"add-on folder with a NUL", target("addon", "", std::string("Pkg\0x", 5))},
      {"add-on path ending in ..", target("addon", "Interface/AddOns/..")},
      {"multi-folder file naming ..", target("addon", "", "Main", {"Interface/AddOns/../x.lua"}, true)},
      {"retired id ..", target("addon", "Interface/AddOns")},
      {"file target on a drive", target("file", " C:\\Windows ")},
      {"file target climbing out", target("config", "WTF", std::nullopt, {"../../x"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The id ".." matters where a target falls back to it, as the path "Interface/AddOns" does.
    const auto found = install_target_paths(c.target, kRetail, "..");
    EXPECT_TRUE(found.paths.empty());
    EXPECT_FALSE(found.precise);
  }
}

TEST(ExpectedFileFolders, NamesTheFolderAfterAddOnsOrTheFirstSegment) {
  // "AddOns" is found at any depth and in any case, and the segment after it is trimmed:
  // "a/addons/ B /c" gives "B". When nothing follows it, as in "Interface/AddOns", the first
  // segment is used, so the result is "Interface". Segments that are blank after trimming do not
  // count.
  const struct {
    const char* path;
    std::optional<std::string> folder;
  } cases[] = {
      {"Interface\\AddOns\\X\\X.toc", "X"},
      {"X/X.toc", "X"},
      {"X.toc", "X.toc"},
      {"", std::nullopt},
      {" / \\ ", std::nullopt},
      {"a/addons/ B /c", "B"},
      {"Interface/AddOns", "Interface"},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::install::addon_folder_of_expected_file(c.path), c.folder) << c.path;
  // Paths that name no folder are skipped, and the rest keep their order.
  EXPECT_THAT(qm::install::multi_folder_addon_names({"A/A.toc", "", "B/b.lua"}), ElementsAre("A", "B"));
}

}  // namespace
}  // namespace install_tests
