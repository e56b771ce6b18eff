/*
 * Runs the folder walk, the tree copy and the walk filters against small real trees, built in a
 * temporary folder of the test's own. The walk tests go through a helper that turns what the
 * callback receives into plain rows in order of arrival, so order, depth, kind and error text can
 * be checked by index or by relative path. The copy and filter tests call their function directly
 * and then compare the answer or the disk. Two tests cross over: the unreadable folder is also
 * given to a filter and to the copy, and the shallowest-folder test asks the walk in which order
 * siblings come.
 */
#include "common/files/folder_walk.hpp"

#include "common/files/tree_copy.hpp"
#include "common/files/walk_filters.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace {

namespace fs = std::filesystem;
using qm::EntryKind;
using test_support::read_file;
using test_support::TempDir;

// One row for one item of the walk. An entry fills the first three fields and leaves the error
// empty; an error fills the message alone, so a non-empty error tells the two apart and the depth
// and kind beside it mean nothing. The start itself has the relative path ".", which keeps it
// distinct from an error's "".
struct Seen {
  std::string relative;  // "" for an error
  size_t depth = 0;
  EntryKind kind = EntryKind::file;
  std::string error;
};

// Paths are made relative by their text, without resolving links. A walk that starts at a link
// therefore still gives rows such as "inner/file.txt", whatever real folder the link leads to.
std::vector<Seen> walk(const fs::path& start) {
  std::vector<Seen> seen;
  qm::walk_folder(start, [&](const qm::WalkItem& item) {
    if (const auto* entry = std::get_if<qm::WalkEntry>(&item))
      seen.push_back({entry->path.lexically_relative(start).string(), entry->depth, entry->kind, ""});
    else seen.push_back({"", 0, EntryKind::file, std::get<qm::WalkError>(item).message});
    return true;
  });
  return seen;
}

// Gives the index of the first row with this path. A path that was not walked records a test
// failure naming it but does not end the test, and the result is then seen.size(), one past the
// last row.
size_t position_of(const std::vector<Seen>& seen, const std::string& relative) {
  const auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.relative == relative; });
  EXPECT_NE(it, seen.end()) << relative;
  return static_cast<size_t>(it - seen.begin());
}

// The tree gives eight rows: the start, a, a/b, a/b/c.txt, a/x.txt, top.txt, empty and link-to-a.
// Siblings may come in whatever order the file system lists them, so apart from the start nothing
// here is checked at a fixed index.
TEST(FolderWalk, StartFirstThenDepthFirstWithKindsAndDepths) {
  TempDir dir;
  dir.write("tree/a/b/c.txt", "c");
  dir.write("tree/a/x.txt", "x");
  dir.write("tree/top.txt", "t");
  fs::create_directories(dir.path() / "tree/empty");
  fs::create_symlink(dir.path() / "tree/a", dir.path() / "tree/link-to-a");

  const auto seen = walk(dir.path() / "tree");
  // Stops the test on a wrong count, since the next lines index the rows.
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0].relative, ".");
  EXPECT_EQ(seen[0].depth, 0u);
  // Looking up a path that was not walked inserts depth 0 and kind file, which equals none of the
  // pairs expected below, so a missing row still fails.
  std::map<std::string, std::pair<size_t, EntryKind>> by_path;
  for (const auto& s : seen) by_path[s.relative] = {s.depth, s.kind};
  EXPECT_EQ(by_path["a"], std::pair(size_t{1}, EntryKind::folder));
  EXPECT_EQ(by_path["a/b/c.txt"], std::pair(size_t{3}, EntryKind::file));
  EXPECT_EQ(by_path["link-to-a"], std::pair(size_t{1}, EntryKind::link));
  EXPECT_EQ(by_path["empty"], std::pair(size_t{1}, EntryKind::folder));
  // Asked with count, because the index operator would add the path it is asked for.
  EXPECT_FALSE(by_path.count("link-to-a/x.txt")) << "a link below the start is never entered";
  // A folder comes before its contents, and its contents come together (depth first).
  const size_t a = position_of(seen, "a"), b = position_of(seen, "a/b"), c = position_of(seen, "a/b/c.txt"),
               x = position_of(seen, "a/x.txt");
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_LT(a, x);
  // The three items below a must fill the three rows right after it, in either order of b and
  // x.txt. With a at row 2 the last of them is at row 5; if top.txt came in between, it would be
  // at row 6 and the difference 4.
  EXPECT_EQ(std::max({b, c, x}) - a, 3u);
}

// The link inside points back at the folder that holds it, so a walk that entered it would meet
// inner again and again. Four rows prove it did not: the start, inner, file.txt and the link
// itself.
TEST(FolderWalk, FollowsAStartingLinkButNoLinkLoopBelowIt) {
  TempDir dir;
  dir.write("real/inner/file.txt", "f");
  fs::create_symlink(dir.path() / "real", dir.path() / "real/inner/back-to-top");
  fs::create_symlink(dir.path() / "real", dir.path() / "start");

  const auto seen = walk(dir.path() / "start");
  ASSERT_EQ(seen.size(), 4u);
  // The start is a link as well, yet its row says folder: the start is resolved, links below it
  // are reported as links.
  EXPECT_EQ(seen[0].kind, EntryKind::folder);
  EXPECT_EQ(seen[position_of(seen, "inner/back-to-top")].kind, EntryKind::link);
  // The start counts as 0 and inner as 1, with no extra level for the starting link.
  EXPECT_EQ(seen[position_of(seen, "inner/file.txt")].depth, 2u);
}

// A start that cannot be opened gives one error row and no entry. The two links name each other,
// so resolving either one goes round until the system gives up.
TEST(FolderWalk, MissingStartsAndStartingLinkLoopsAreWalkErrors) {
  TempDir dir;
  // A link may be made before its target exists, which is what lets the pair be built.
  fs::create_symlink(dir.path() / "loop-b", dir.path() / "loop-a");
  fs::create_symlink(dir.path() / "loop-a", dir.path() / "loop-b");
  for (const char* start : {"missing", "loop-a"}) {
    const auto seen = walk(dir.path() / start);
    ASSERT_EQ(seen.size(), 1u);
    // Searching backwards from position 0 can match at the very beginning alone, so this is a
    // "starts with" check. The system's own words after the prefix are left open because the two
    // starts fail for different reasons.
    EXPECT_EQ(seen[0].error.rfind("IO error for operation on " + (dir.path() / start).string() + ": ", 0), 0u)
        << seen[0].error;
    EXPECT_NE(seen[0].error.find("(os error "), std::string::npos) << seen[0].error;
  }
}

// An error in one folder must not hide its siblings, while code built on the walk decides for
// itself whether to go on.
TEST(FolderWalk, UnreadableFolderIsAWalkErrorAndTheWalkGoesOn) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder regardless of its permissions";
  TempDir dir;
  dir.write("tree/locked/secret.txt", "s");
  dir.write("tree/open/file.txt", "f");
  // With no permission left the folder can still be seen from its parent, but its contents cannot
  // be listed.
  fs::permissions(dir.path() / "tree/locked", fs::perms::none);

  const auto seen = walk(dir.path() / "tree");
  const auto error = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return !s.error.empty(); });
  ASSERT_NE(error, seen.end());
  EXPECT_EQ(error->error,
            "IO error for operation on " + (dir.path() / "tree/locked").string() + ": Permission denied (os error 13)");
  // Called for the check inside it: the readable sibling must be among the rows, whether it is
  // listed before or after the locked folder.
  position_of(seen, "open/file.txt");

  // The filters skip it, the copy stops at it.
  EXPECT_EQ(qm::collect_icon_files(dir.path() / "tree", "*").size(), 1u);
  // The copy returns the walk's message unchanged, so both report the same path and reason.
  EXPECT_EQ(qm::copy_dir_recursive(dir.path() / "tree", dir.path() / "copy"), error->error);
}

// Three rules of a merge: a file found at the destination alone stays, a file on both sides takes
// the source's content, and a folder missing at the destination is made.
TEST(TreeCopy, MergesOntoAnExistingTree) {
  TempDir dir;
  dir.write("src/a/b/c.txt", "new c");
  fs::create_directories(dir.path() / "src/d");
  dir.write("dst/a/old.txt", "old");
  dir.write("dst/a/b/c.txt", "old c");

  ASSERT_EQ(qm::copy_dir_recursive(dir.path() / "src", dir.path() / "dst"), std::nullopt);
  EXPECT_EQ(read_file(dir.path() / "dst/a/old.txt"), "old");
  EXPECT_EQ(read_file(dir.path() / "dst/a/b/c.txt"), "new c");
  // This folder holds no file, so it arrives only if folders are copied in their own right and not
  // just as parents of files.
  EXPECT_TRUE(fs::is_directory(dir.path() / "dst/d"));
}

// A copy put back later must be exactly what was there, so every link stays the same link; and
// a copy never writes through a link it finds at the destination.
TEST(TreeCopy, KeepsEveryLinkAsTheSameLinkAndReplacesLinksAtTheDestination) {
  TempDir dir;
  dir.write("outside/target.txt", "through the link");
  dir.write("outside/folder/deep.txt", "deep");
  dir.write("outside/theirs.txt", "theirs");
  dir.write("src/plain.txt", "plain");
  fs::create_symlink(dir.path() / "outside/target.txt", dir.path() / "src/file-link");
  fs::create_symlink(dir.path() / "outside/folder", dir.path() / "src/folder-link");
  fs::create_directories(dir.path() / "dst/nested");
  // The link has the name of a source file. Opening it for writing would follow it and overwrite
  // theirs.txt, so the link has to be removed before the file is written.
  fs::create_symlink(dir.path() / "outside/theirs.txt", dir.path() / "dst/nested/plain.txt");

  ASSERT_EQ(qm::copy_dir_recursive(dir.path() / "src", dir.path() / "dst/nested"), std::nullopt);
  // Reads the target stored in the link without following it. Had the link been copied as a file
  // or folder, this call would throw.
  EXPECT_EQ(fs::read_symlink(dir.path() / "dst/nested/file-link"), dir.path() / "outside/target.txt");
  EXPECT_EQ(fs::read_symlink(dir.path() / "dst/nested/folder-link"), dir.path() / "outside/folder");
  EXPECT_FALSE(fs::is_symlink(dir.path() / "dst/nested/plain.txt"));
  EXPECT_EQ(read_file(dir.path() / "dst/nested/plain.txt"), "plain");
  EXPECT_EQ(read_file(dir.path() / "outside/theirs.txt"), "theirs");
  // Copying again replaces what the first copy made.
  ASSERT_EQ(qm::copy_dir_recursive(dir.path() / "src", dir.path() / "dst/nested"), std::nullopt);
  // A link cannot be created over an existing name, so the second copy succeeds only by removing
  // the first one's links.
  EXPECT_EQ(fs::read_symlink(dir.path() / "dst/nested/file-link"), dir.path() / "outside/target.txt");
}

// The destination is made before the source is read, so a caller that gets this error still finds
// a new, empty folder.
TEST(TreeCopy, MissingSourceCreatesTheDestinationThenFails) {
  TempDir dir;
  const auto error = qm::copy_dir_recursive(dir.path() / "nope", dir.path() / "made/here");
  EXPECT_TRUE(fs::is_directory(dir.path() / "made/here"));
  ASSERT_TRUE(error);
  EXPECT_EQ(*error,
            "IO error for operation on " + (dir.path() / "nope").string() + ": No such file or directory (os error 2)");
}

// A pattern that begins with "*" compares the end of the name and minds case; one without it must
// equal the whole name, in whichever case. A lone "*" takes everything, even a path with no file
// name, and an empty pattern does not match the icon.
TEST(WalkFilters, IncludePatternTable) {
  // The last row ends in x and still fails: its name is not valid UTF-8, so it has no text to
  // compare, while the lone "*" accepts such a name.
  const struct {
    const char* pattern;
    const char* path;
    bool matches;
  } cases[] = {
      {"*", "/x/anything", true},
      {"*", "/", true},
      {"*.blp", "/i/Icon.blp", true},
      {"*.blp", "/i/Icon.BLP", false},
      {"Icon.blp", "/i/ICON.BLP", true},
      {"Icon.blp", "/i/Icon.blp2", false},
      {"", "/i/Icon.blp", false},
      {"*", "/i/\xff", true},
      {"*", "", true},
      {"*x", "/i/\xffx", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::matches_include_pattern(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

TEST(WalkFilters, CollectKeepsOnlyRealFiles) {
  TempDir dir;
  dir.write("ICONS/a/Icon.blp", "");
  dir.write("ICONS/Other.BLP", "");
  dir.write("ICONS/readme.txt", "");
  fs::create_directories(dir.path() / "ICONS/dir.blp");
  // Its target is a real file and its name fits the pattern, so being a link is all that rules it
  // out.
  fs::create_symlink(dir.path() / "ICONS/readme.txt", dir.path() / "ICONS/link.blp");
  EXPECT_EQ(qm::collect_icon_files(dir.path() / "ICONS", "*.blp"),
            std::vector<fs::path>{dir.path() / "ICONS/a/Icon.blp"});
}

// A folder counts when it holds a .toc file with exactly its own name. Foo counts and so does Sub
// inside it, since a match does not end the search below; Bar fails on the name, Case on the case
// of one letter and Dir because its Dir.toc is a folder.
TEST(WalkFilters, TocAddonFolders) {
  TempDir dir;
  dir.write("x/Foo/Foo.toc", "");
  dir.write("x/Foo/Sub/Sub.toc", "");
  dir.write("x/Bar/Other.toc", "");
  dir.write("x/Case/case.toc", "");
  fs::create_directories(dir.path() / "x/Dir/Dir.toc");
  dir.write("real.toc", "");
  fs::create_directories(dir.path() / "x/Linked");
  // Here a link to a file is as good as the file, unlike in the icon search above.
  fs::create_symlink(dir.path() / "real.toc", dir.path() / "x/Linked/Linked.toc");
  // If the filter entered this link it would find Sub/Sub.toc a second time and list x/FooLink/Sub
  // too.
  fs::create_symlink(dir.path() / "x/Foo", dir.path() / "x/FooLink");
  // The names are equal byte for byte but are not valid UTF-8, and the folder is left out.
  dir.write("x/\xff/\xff.toc", "");

  auto folders = qm::find_toc_addon_folders(dir.path() / "x");
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<fs::path>{dir.path() / "x/Foo", dir.path() / "x/Foo/Sub", dir.path() / "x/Linked"}));
}

// The .toc file nearest the start decides: Foo.TOC at depth 2 wins over Bar.toc at depth 3. The
// ending may be in either case and, as Bar.toc would show, the file's name is not what ranks it.
TEST(WalkFilters, ShallowestTocFolder) {
  TempDir dir;
  dir.write("one/Foo/Sub/Bar.toc", "");
  dir.write("one/Foo/Foo.TOC", "");
  EXPECT_EQ(qm::shallowest_toc_folder(dir.path() / "one"), dir.path() / "one/Foo");

  dir.write("two/A/A.toc", "");
  dir.write("two/B/B.toc", "");
  // Both files are at depth 2, so the tie goes to the one walked first. That order belongs to the
  // file system, so the test reads it from a walk of the unchanged folder instead of assuming A.
  const auto first = qm::shallowest_toc_folder(dir.path() / "two");
  ASSERT_TRUE(first);
  const auto order = walk(dir.path() / "two");
  const bool a_first = position_of(order, "A") < position_of(order, "B");
  EXPECT_EQ(*first, dir.path() / (a_first ? "two/A" : "two/B"));

  dir.write("three/readme.txt", "");
  // A name that is nothing but ".toc" has no extension in std::filesystem, so it is not a .toc
  // file here.
  dir.write("three/.toc", "");
  EXPECT_EQ(qm::shallowest_toc_folder(dir.path() / "three"), std::nullopt);
  // A missing start is no error here, just no folder found.
  EXPECT_EQ(qm::shallowest_toc_folder(dir.path() / "missing"), std::nullopt);
}

}  // namespace
