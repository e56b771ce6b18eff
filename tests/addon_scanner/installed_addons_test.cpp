/*
 * Exercises the scan of a single add-on folder and the listing of a whole AddOns folder on real
 * files in a temporary directory. Each test builds its own tree and then compares the chosen TOC,
 * the parsed header or the order of the listed names.
 */
#include "addon_scanner/installed_addons.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qm::addon_scanner::list_installed_addons;
using qm::addon_scanner::scan_addon_folder;

std::string toc_name(const std::optional<qm::AddonTocInfo>& info) {
  return info ? fs::path(info->tocPath).filename().string() : "<none>";
}

TEST(AddonFolder, ChoosesTheTocTheGameWouldRead) {
  // The rows agree with this preference: the folder's own name, then a Mainline variant with "_"
  // or "-", then the first by name, all in any letter case. So Foo-Classic.toc beats
  // Foo_Vanilla.toc, since "-" sorts before "_", and bar.toc beats Zed.TOC.
  const struct {
    std::vector<const char*> files;
    const char* chosen;
  } cases[] = {
      {{"Foo.toc", "Foo_Mainline.toc"}, "Foo.toc"},
      {{"foo.toc", "Foo_Mainline.toc"}, "foo.toc"},
      {{"FOO.TOC"}, "FOO.TOC"},
      {{"Foo_Mainline.toc", "Foo-Classic.toc"}, "Foo_Mainline.toc"},
      {{"Foo-Mainline.toc", "Foo-Classic.toc"}, "Foo-Mainline.toc"},
      {{"foo_mainline.TOC", "Foo-Classic.toc"}, "foo_mainline.TOC"},
      {{"Foo_Vanilla.toc", "Foo-Classic.toc"}, "Foo-Classic.toc"},
      {{"Zed.TOC", "bar.toc"}, "bar.toc"},
      {{"Foo.lua", "readme.txt"}, "<none>"},
      {{}, "<none>"},
  };
  for (const auto& c : cases) {
    // A new directory for each row keeps the files of earlier rows from being candidates.
    test_support::TempDir dir;
    fs::create_directories(dir.path() / "Foo");
    for (const char* file : c.files) dir.write(std::string("Foo/") + file, "## Title: T\n");
    EXPECT_EQ(toc_name(scan_addon_folder(dir.path() / "Foo")), c.chosen) << c.files.size();
  }
}

TEST(AddonFolder, OwnNameFolderIsNotATocFileButStillACandidate) {
  test_support::TempDir dir;
  // A directory called Foo.toc makes Foo count as an add-on with an empty header, but it gives way
  // once a real Mainline file is there.
  fs::create_directories(dir.path() / "Foo/Foo.toc");
  auto info = scan_addon_folder(dir.path() / "Foo");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->folderName, "Foo");
  EXPECT_FALSE(info->title);
  EXPECT_TRUE(info->dependencies.empty());

  dir.write("Foo/Foo_Mainline.toc", "## Title: Retail\n");
  EXPECT_EQ(toc_name(scan_addon_folder(dir.path() / "Foo")), "Foo_Mainline.toc");
}

TEST(AddonFolder, RecordCarriesTheHeaderOfTheChosenToc) {
  test_support::TempDir dir;
  // The lines end in CRLF, and no carriage return may reach the values. The colour codes leave the
  // title, 110002 is taken from the two interface numbers, and "B, a" comes back sorted without
  // regard to case.
  dir.write(
      "Foo/Foo.toc",
      "## Interface: 110000, 110002\r\n## Title: |cffff0000Foo|r\r\n## Version: v3.1\r\n## Dependencies: B, a\r\n");
  auto info = scan_addon_folder(dir.path() / "Foo");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->tocPath, (dir.path() / "Foo/Foo.toc").string());
  EXPECT_EQ(info->title, "Foo");
  EXPECT_EQ(info->version, "v3.1");
  EXPECT_EQ(info->interface, 110002);
  EXPECT_EQ(info->dependencies, (std::vector<std::string>{"a", "B"}));
}

TEST(InstalledAddons, ListsAddonFoldersSortedByLowerCasedName) {
  test_support::TempDir dir;
  dir.write("_retail_/interface/addons/Beta/Beta.toc", "");
  dir.write("_retail_/interface/addons/alpha/alpha.toc", "");
  dir.write("_retail_/interface/addons/Émile/Émile.toc", "");
  // Neither this folder, which has no TOC, nor the stray TOC beside the folders may be listed.
  dir.write("_retail_/interface/addons/NoToc/code.lua", "");
  dir.write("_retail_/interface/addons/stray.toc", "");
  fs::create_directories(dir.path() / "elsewhere/Linked");
  dir.write("elsewhere/Linked/Linked.toc", "## Version: 9\n");
  fs::create_directory_symlink(dir.path() / "elsewhere/Linked", dir.path() / "_retail_/interface/addons/Linked");

  std::vector<std::string> names;
  for (const auto& addon : list_installed_addons(dir.path() / "_retail_")) names.push_back(addon.folderName);
  // The linked folder is listed like a real one, and "É" sorts after the ASCII letters.
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "Linked", "Émile"}));
}

// One buffer serves every TOC of a listing: a long one is read to its end, a short one after it
// carries nothing of the one before, and a TOC reached through a link is read alike.
TEST(InstalledAddons, EveryTocIsReadWholeWhateverItsLengthAndWhatCameBefore) {
  test_support::TempDir dir;
  std::string filler;
  while (filler.size() < 40000) filler += "# a comment line that only makes the file long\n";
  for (const char* name : {"Aa", "Bb", "Cc", "Dd"}) {
    // Long and short files alternate, and the title stands after the filler, so a read that stops
    // early loses it.
    const bool long_toc = name[0] == 'A' || name[0] == 'C';
    dir.write(std::string("_retail_/Interface/AddOns/") + name + "/" + name + (name[0] == 'C' ? ".target" : ".toc"),
              (long_toc ? filler : "") + "## Title: " + name);
  }
  // The target has another suffix, so the link is the only entry in Cc that ends in ".toc".
  fs::create_symlink("Cc.target", dir.path() / "_retail_/Interface/AddOns/Cc/Cc.toc");
  std::vector<std::string> titles;
  for (const auto& addon : list_installed_addons(dir.path() / "_retail_")) titles.push_back(addon.title.value_or("-"));
  EXPECT_EQ(titles, (std::vector<std::string>{"Aa", "Bb", "Cc", "Dd"}));
}

TEST(InstalledAddons, MissingAddOnsFolderGivesAnEmptyList) {
  test_support::TempDir dir;
  EXPECT_TRUE(list_installed_addons(dir.path() / "nothing").empty());
  dir.write("_retail_/Interface/AddOns", "a file, not a folder");
  EXPECT_TRUE(list_installed_addons(dir.path() / "_retail_").empty());
}

}  // namespace
