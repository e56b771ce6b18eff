/*
 * Checks the helpers that turn outside text into file names and paths, then the list, UTF-8 and
 * environment variable helpers. Most checks are tables of input and expected output, with the
 * input printed on failure. The path checks only compare path values, so the folders they name
 * need not exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/env_vars.hpp"
#include "common/file_names.hpp"
#include "common/path_helpers.hpp"
#include "common/text.hpp"
#include "common/text_lists.hpp"
#include "common/utf8.hpp"

namespace {

using Strings = std::vector<std::string>;

// The name is the last segment once the query, fragment and trailing slashes are gone, with both
// slashes as separators. A "." segment is skipped, so "a/b/." gives "b", but a final ".." gives
// the fallback.
TEST(FileNames, FileNameFromUrlTakesTheLastSegment) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"https://example.com/download/Foo-1.2.zip/", "Foo-1.2.zip"},
      {"  https://example.com/files/Bar.zip  ", "Bar.zip"},
      // The query and fragment of an address never become part of a name on disk.
      {"https://example.com/get?file=a.zip", "get"},
      {"https://example.com/get?file=dir/a.zip", "get"},
      {"https://example.com/dl/Foo.zip#part", "Foo.zip"},
      {"https://example.com/dl/?name=x", "dl"},
      {"C:\\Games\\Addon.zip", "Addon.zip"},
      {"/home/player/Downloads/Addon.zip", "Addon.zip"},
      {"folder/with?mark.zip", "with?mark.zip"},  // a local path keeps its name whole
      {"a/b/.", "b"},
      {"", "payload.bin"},
      {"   ", "payload.bin"},
      {"https://example.com/files/..", "payload.bin"},
      {"https://example.com/files/../", "payload.bin"},
      {"///", "payload.bin"},
      {"https://example.com/\xff\xfe.zip", "payload.bin"},
  };
  // Blank text, bare slashes and invalid UTF-8 all fall back to payload.bin, so none of these rows
  // yields an empty name.
  for (const auto& c : cases) EXPECT_EQ(qm::file_name_from_url(c.text), c.name) << c.text;
}

// Replacement is one for one: nine reserved characters give nine underscores. "." and ".." have no
// reserved character but collapse to "_", since as names they would mean a folder; "..." is left
// alone.
TEST(FileNames, SanitizeFileNameReplacesReservedAndControlCharactersOnly) {
  const struct {
    // The NUL row passes its length of 5, because construction from a plain literal would stop at
    // "Pkg".
    std::string text, name;
  } cases[] = {
      {"a:b/c?d", "a_b_c_d"},
      {"\"*/:<>?\\|", "_________"},
      {"tab\there", "tab_here"},
      {std::string("Pkg\0x", 5), "Pkg_x"},
      {"del\x7f", "del_"},
      {" spaced. name ", " spaced. name "},
      {"Äther", "Äther"},
      {".", "_"},
      {"..", "_"},
      {"...", "..."},
      {".hidden", ".hidden"},
      {"../x", ".._x"},
      {"", ""},
  };
  // An empty text stays empty here; there is no payload.bin fallback as in file_name_from_url.
  for (const auto& c : cases) EXPECT_EQ(qm::sanitize_file_name(c.text), c.name) << c.text;
}

// Counting goes by character, not byte: the two bytes of "ä" become one underscore, and the space
// and the rocket in "v1.0 🚀" become two. An invalid byte also becomes one.
TEST(FileNames, SanitizeVersionCharsKeepsTheVersionAlphabet) {
  const struct {
    std::string text, safe;
  } cases[] = {
      {"1.2.3-beta+7", "1.2.3-beta+7"}, {"a b/c", "a_b_c"}, {"ä", "_"}, {"v1.0 🚀", "v1.0__"}, {"x\xffy", "x_y"},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::sanitize_version_chars(c.text), c.safe) << c.text;
}

TEST(PathHelpers, JoinRelativePathAcceptsBothSeparators) {
  const std::filesystem::path base = "/games/wow/_retail_";
  EXPECT_EQ(qm::join_relative_path(base, "Interface/AddOns/Foo"), base / "Interface/AddOns/Foo");
  // On POSIX a backslash is an ordinary file name character, so without the conversion this would
  // be a single component.
  EXPECT_EQ(qm::join_relative_path(base, " Interface\\AddOns\\Foo "), base / "Interface/AddOns/Foo");
  // Blank text returns the base itself. Appending an empty path with operator/ would add a
  // trailing separator, and the two would compare unequal.
  EXPECT_EQ(qm::join_relative_path(base, "  "), base);
  // An absolute path replaces the base, as operator/ of std::filesystem::path does.
  EXPECT_EQ(qm::join_relative_path(base, "/elsewhere"), "/elsewhere");
}

TEST(PathHelpers, ExpectedIconAndAddonPaths) {
  const std::filesystem::path game = "/games/wow/_retail_";
  // These files hang off the given target folder, while the two helpers below add their own
  // Interface subfolder to the game folder.
  EXPECT_EQ(qm::expected_file_paths({"a.lua", "sub\\b.lua"}, game / "Target"),
            (std::vector<std::filesystem::path>{game / "Target/a.lua", game / "Target/sub/b.lua"}));
  EXPECT_EQ(qm::icon_file_paths({"x/Icon.blp"}, game),
            (std::vector<std::filesystem::path>{game / "Interface/ICONS/x/Icon.blp"}));
  EXPECT_EQ(qm::addon_folder_paths({"Foo", "Bar"}, game),
            (std::vector<std::filesystem::path>{game / "Interface/AddOns/Foo", game / "Interface/AddOns/Bar"}));
  // POSIX file names may hold bytes that are not UTF-8. They are replaced in the text, so it is
  // for showing and cannot always be turned back into the path.
  EXPECT_EQ(qm::path_text(std::filesystem::path("/tmp/\xff.txt")), "/tmp/\xEF\xBF\xBD.txt");
}

TEST(TextLists, SplittingRules) {
  // The first spelling wins: "Foo" and "bar" stay, "foo" and "BAR" are dropped as repeats.
  EXPECT_EQ(qm::split_unique_comma_list("  Foo, bar,,foo ,BAR  "), (Strings{"Foo", "bar"}));
  EXPECT_EQ(qm::split_unique_comma_list("äther, Äther, FOO, foo"), (Strings{"äther", "FOO"}));
  EXPECT_EQ(qm::split_unique_comma_list(" , ,"), Strings{});
  EXPECT_EQ(qm::split_path_segments("/Interface//AddOns/ X /", '/'), (Strings{"Interface", "AddOns", "X"}));
  EXPECT_EQ(qm::split_nonempty_pieces("a//b/c/", '/'), (Strings{"a", "b", "c"}));
  // Only empty pieces are dropped here; the spaces inside a piece are kept.
  EXPECT_EQ(qm::split_nonempty_pieces(" a / b", '/'), (Strings{" a ", " b"}));
}

// One sign is allowed, so "+8" counts and "+-3" does not. 99999999999 exceeds an int and is
// skipped rather than clamped.
TEST(TextLists, MaxIntInList) {
  const struct {
    const char* text;
    std::optional<int> largest;
  } cases[] = {
      {"12, 40 , 7", 40},
      {"abc, 5", 5},
      {"abc", std::nullopt},
      {"99999999999", std::nullopt},
      {"-3", -3},
      {"+8, 2", 8},
      {"+-3", std::nullopt},
      {"", std::nullopt},
      {"2147483647", 2147483647},
      {"-2147483648, -5", -5},
      {"1.5, 1", 1},
      {"110200, 110105", 110200},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::max_int_in_list(c.text), c.largest) << c.text;
}

TEST(TextLists, FlattenAndLowercaseIds) {
  // The carriage return and the newline are replaced separately, hence two spaces after a; the tab
  // is not a line break and stays.
  EXPECT_EQ(qm::flatten_line_breaks("a\r\nb\nc\td"), "a  b c\td");
  std::set<std::string> ids{"kept"};
  // The existing "kept" entry shows that the set is added to, not replaced.
  qm::lowercase_id_set({"Foo", "ÄTHER", "İx"}, ids);
  EXPECT_EQ(ids, (std::set<std::string>{"kept", "foo", "äther", "i\xCC\x87x"}));
}

TEST(Text, TrimAndUtf8) {
  EXPECT_EQ(qm::trim("\t x y \n"), "x y");
  EXPECT_EQ(qm::trim("\xC2\xA0x\xE3\x80\x80"), "x");  // no-break space, ideographic space
  EXPECT_TRUE(qm::is_blank(" \r\n"));
  EXPECT_FALSE(qm::is_valid_utf8("a\xC3"));
  EXPECT_FALSE(qm::is_valid_utf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_EQ(qm::utf8_lossy("a\xE2\x82z\xFF"), "a\xEF\xBF\xBDz\xEF\xBF\xBD");
  // Plain ASCII is stepped over four words, then one word at a time: a sequence is judged wherever
  // it stands.
  const std::string plain(72, 'x');
  // Moving the split point through all 73 positions places each sequence at every offset within a
  // word.
  for (std::size_t at = 0; at <= plain.size(); ++at) {
    const std::string before = plain.substr(0, at);
    const std::string after = plain.substr(at);
    EXPECT_TRUE(qm::is_valid_utf8(before + "\xE2\x82\xAC" + after)) << at;
    // Two bytes of a three-byte character, followed by an x or by the end of the text.
    EXPECT_FALSE(qm::is_valid_utf8(before + "\xE2\x82" + after)) << at;
    EXPECT_FALSE(qm::is_valid_utf8(before + "\x80" + after)) << at;
    // Only the lone C3 is replaced; the complete euro sign before it must come through unchanged.
    EXPECT_EQ(qm::utf8_lossy(before + "\xE2\x82\xAC\xC3" + after), before + "\xE2\x82\xAC\xEF\xBF\xBD" + after) << at;
  }
}

TEST(Text, EqualsIgnoringAsciiCaseOnly) {
  EXPECT_TRUE(qm::equals_ignoring_ascii_case("AddOns", "aDDoNS"));
  EXPECT_FALSE(qm::equals_ignoring_ascii_case("Äther", "äther"));
  // A prefix is not a match; the lengths must agree too.
  EXPECT_FALSE(qm::equals_ignoring_ascii_case("AddOn", "AddOns"));
}

TEST(EnvVars, ExpandsNamesSpelledExactly) {
  // setenv appends new names to the environment, so QM_TEST_OUTER comes before QM_TEST_INNER.
  ::setenv("QM_TEST_OUTER", "%QM_TEST_INNER%/inner", 1);
  ::setenv("QM_TEST_INNER", "/home/player/.local/share", 1);
  EXPECT_EQ(qm::expand_env_vars("  \"%QM_TEST_INNER%/Games\"  "), "/home/player/.local/share/Games");
  // Names are case-sensitive, so the lowercase spelling finds nothing and stays as written.
  EXPECT_EQ(qm::expand_env_vars("%qm_test_inner%/x"), "%qm_test_inner%/x");
  EXPECT_EQ(qm::expand_env_vars("%QM_TEST_NOPE%/x"), "%QM_TEST_NOPE%/x");
  EXPECT_EQ(qm::expand_env_vars("%QM_TEST_INNER%|%QM_TEST_INNER%"),
            "/home/player/.local/share|/home/player/.local/share");
  // The value itself names a variable: it first becomes %QM_TEST_INNER%/inner, then the inner name
  // is replaced.
  EXPECT_EQ(qm::expand_env_vars("%QM_TEST_OUTER%"), "/home/player/.local/share/inner");
  ::unsetenv("QM_TEST_OUTER");
  ::unsetenv("QM_TEST_INNER");
}

}  // namespace
