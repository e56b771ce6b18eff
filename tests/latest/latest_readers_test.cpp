/*
 * Checks the small readers that turn what a host returned into a version, an interface number or
 * the path of a .toc file. Each test feeds literal text or a decoded tree straight to one
 * function, so no service is involved. Input that gives nothing usable has to end in an empty
 * result or the caller's fallback.
 */
#include "json/codec.hpp"
#include "latest/curseforge_latest.hpp"
#include "latest/toc_choice.hpp"
#include "latest/version_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A match on folder and file name ignores case and wins over the listing order, even deeper in the
// tree. Without a match the less nested path is taken: `Core/Core.toc` before
// `Libs/LibA/LibA.toc`.
TEST(PickTocPath, FolderThenNameThenShallowest) {
  const struct {
    std::vector<std::string> candidates;
    std::optional<std::string> expected;
  } cases[] = {
      {{"Libs/LibA/LibA.toc", "myaddon/MYADDON.toc"}, "myaddon/MYADDON.toc"},
      {{"Libs/LibA/LibA.toc", "src/MyAddon/MyAddon.toc"}, "src/MyAddon/MyAddon.toc"},
      {{"Libs/LibA/LibA.toc", "Core/Core.toc", "Extra/Extra.toc"}, "Core/Core.toc"},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::latest::pick_toc_path(c.candidates, "MyAddon", "MyAddon.toc"), c.expected);
}

// The extension is matched without regard to case but the type is not, so `A.TOC` stays and `Blob`
// goes. Entries of the wrong shape are dropped one by one without failing the listing, and a tree
// that is not a list counts as empty.
TEST(TocBlobPaths, OnlyTocBlobs) {
  const auto tree = qm::json::decode<qm::install::GitHubTree>(
      R"({"sha":"t","tree":[{"type":"blob","path":"A/A.TOC"},{"type":"tree","path":"B.toc"},{"type":"Blob","path":"C.toc"},)"
      R"({"type":"blob","path":"D.lua"},{"type":"blob"},"x",{"type":"blob","path":7},{"type":"blob","path":"E.toc"}]})");
  ASSERT_TRUE(tree) << tree.error();
  EXPECT_EQ(qm::latest::toc_blob_paths(*tree), (std::vector<std::string>{"A/A.TOC", "E.toc"}));
  EXPECT_TRUE(
      qm::latest::toc_blob_paths(*qm::json::decode<qm::install::GitHubTree>(R"({"tree":{"path":"A.toc"}})")).empty());
  // Read strictly all the same: a key given twice fails the whole listing.
  EXPECT_TRUE(qm::json::decode<qm::install::GitHubTree>(R"({"tree":[{"path":"A.toc","type":"blob","path":"B.toc"}]})")
                  .error()
                  .starts_with("duplicate field `path`"));
}

TEST(CleanVersionText, TrimsAndRefusesPlaceholders) {
  EXPECT_EQ(qm::latest::clean_version_text("  1.2 \n"), "1.2");
  EXPECT_FALSE(qm::latest::clean_version_text("   "));
  EXPECT_FALSE(qm::latest::clean_version_text("@project-version@"));
}

// The heading is tried first, with the wide space U+3000 trimmed like a blank. `## x` holds no
// version, so the file name is asked next, and the old version stays when that gives nothing
// either.
TEST(CurseForgePage, VersionAndInterface) {
  EXPECT_EQ(qm::latest::curseforge_file_version("##\u3000 2.0a", std::nullopt, "old"), "2.0a");
  EXPECT_EQ(qm::latest::curseforge_file_version("## x", std::string("Pack-1.2.3.zip"), "old"), "1.2.3");
  EXPECT_EQ(qm::latest::curseforge_file_version("", std::string("Pack 1.2.zip"), "old"), "old");

  // The number is built from digits, with the second and third parts padded to two: 11.0.2 gives
  // 11, 00, 02. A longer part is kept whole, so 10.2.107 gives 1002107 and not the sum 100307. A
  // result too large for 32 bits, as from 19.99999.99999, counts as none.
  const struct {
    const char* page;
    std::optional<std::int32_t> expected;
  } interfaces[] = {
      {"Game version 11.0.2", 110002},
      {"for 10.2.107.", 1002107},
      {"v11.0.2 then 10.1.5", 100105},  // "v" is a word character: no boundary before the first
      {"x 11.0.2b", std::nullopt},
      {"x 111.0.2", std::nullopt},
      {"19.99999.99999", std::nullopt},
      {"é11.0.2", std::nullopt},
      {"(11.0.2)", 110002},
  };
  for (const auto& c : interfaces) EXPECT_EQ(qm::latest::curseforge_page_interface(c.page), c.expected) << c.page;
}

}  // namespace
