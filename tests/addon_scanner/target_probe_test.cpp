// How the scan counts icon files by pattern: one level of Interface/ICONS, files only (a link to
// a file counts, a folder whose name matches does not), a "*{suffix}" pattern compared with its
// letter case, and nothing for a folder that is not there.
#include "addon_scanner/target_probe.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(GameFolderView, IconFilesMatchingLooksOneLevelDeepAtFilesOnly) {
  test_support::TempDir dir;
  const fs::path retail = dir.path() / "_retail_";
  dir.write("_retail_/Interface/ICONS/a.blp", "");
  dir.write("_retail_/Interface/ICONS/b.BLP", "");
  dir.write("_retail_/Interface/ICONS/sub/c.blp", "");
  fs::create_directories(retail / "Interface/ICONS/d.blp");
  fs::create_symlink(retail / "Interface/ICONS/a.blp", retail / "Interface/ICONS/link.blp");

  const qm::addon_scanner::GameFolderView view(retail);
  const struct {
    const char* pattern;
    std::uint64_t count;
  } cases[] = {{"*", 3}, {"*.blp", 2}, {"*.BLP", 1}, {"a.blp", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(view.icon_files_matching(c.pattern), c.count) << c.pattern;

  const qm::addon_scanner::GameFolderView without_icons(dir.path() / "missing");
  EXPECT_EQ(without_icons.icon_files_matching("*"), 0u);
}

}  // namespace
