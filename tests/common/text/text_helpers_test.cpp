/*
 * Checks the small text helpers: list splitting, number lists, trimming, UTF-8 checking and
 * repair, case handling and %NAME% expansion. The expansion test changes the process environment
 * and removes its two variables at the end.
 */
#include "common/text/percent_variables.hpp"
#include "common/text/text.hpp"
#include "common/text/text_lists.hpp"
#include "common/text/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Strings = std::vector<std::string>;

// The comma list trims its entries, drops empty ones and keeps the first spelling of duplicates.
// Case is ignored beyond ASCII, so "Äther" repeats "äther".
TEST(TextLists, SplittingRules) {
  EXPECT_EQ(qm::split_unique_comma_list("  Foo, bar,,foo ,BAR  "), (Strings{"Foo", "bar"}));
  EXPECT_EQ(qm::split_unique_comma_list("äther, Äther, FOO, foo"), (Strings{"äther", "FOO"}));
  EXPECT_EQ(qm::split_unique_comma_list(" , ,"), Strings{});
  // Path segments are trimmed, " X " to "X", whereas split_nonempty_pieces keeps the spaces.
  EXPECT_EQ(qm::split_path_segments("/Interface//AddOns/ X /", '/'), (Strings{"Interface", "AddOns", "X"}));
  EXPECT_EQ(qm::split_nonempty_pieces("a//b/c/", '/'), (Strings{"a", "b", "c"}));
  EXPECT_EQ(qm::split_nonempty_pieces(" a / b", '/'), (Strings{" a ", " b"}));
}

// An entry that is not wholly an int is skipped, overflow included, so "1.5, 1" gives 1. With no
// usable entry the result is nullopt.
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
  // Each line break character becomes its own space, so "\r\n" leaves two.
  EXPECT_EQ(qm::flatten_line_breaks("a\r\nb\nc\td"), "a  b c\td");
  std::set<std::string> ids{"kept"};
  // Ids are added to what the set already holds. Lowercasing İ yields i plus a combining dot, so a
  // text may change length.
  qm::lowercase_id_set({"Foo", "ÄTHER", "İx"}, ids);
  EXPECT_EQ(ids, (std::set<std::string>{"kept", "foo", "äther", "i\xCC\x87x"}));
}

TEST(Text, TrimAndUtf8) {
  EXPECT_EQ(qm::trim("\t x y \n"), "x y");
  EXPECT_EQ(qm::trim("\xC2\xA0x\xE3\x80\x80"), "x");  // no-break space, ideographic space
  EXPECT_TRUE(qm::is_blank(" \r\n"));
  EXPECT_FALSE(qm::is_valid_utf8("a\xC3"));
  EXPECT_FALSE(qm::is_valid_utf8("\xED\xA0\x80"));  // a surrogate
  // The cut-off sequence E2 82 becomes a single replacement character, and the z after it
  // survives.
  EXPECT_EQ(qm::utf8_lossy("a\xE2\x82z\xFF"), "a\xEF\xBF\xBDz\xEF\xBF\xBD");
  // Plain ASCII is stepped over four words, then one word at a time: a sequence is judged wherever
  // it stands.
  const std::string plain(72, 'x');
  // The inclusive bound also puts the sequence at the very end. With 8-byte words, 72 bytes make
  // two four-word steps and one single-word step.
  for (std::size_t at = 0; at <= plain.size(); ++at) {
    const std::string before = plain.substr(0, at);
    const std::string after = plain.substr(at);
    EXPECT_TRUE(qm::is_valid_utf8(before + "\xE2\x82\xAC" + after)) << at;
    EXPECT_FALSE(qm::is_valid_utf8(before + "\xE2\x82" + after)) << at;
    EXPECT_FALSE(qm::is_valid_utf8(before + "\x80" + after)) << at;
    EXPECT_EQ(qm::utf8_lossy(before + "\xE2\x82\xAC\xC3" + after), before + "\xE2\x82\xAC\xEF\xBF\xBD" + after) << at;
  }
}

TEST(Text, EqualsIgnoringAsciiCaseOnly) {
  EXPECT_TRUE(qm::equals_ignoring_ascii_case("AddOns", "aDDoNS"));
  // Only A to Z are folded, so Ä and ä stay different.
  EXPECT_FALSE(qm::equals_ignoring_ascii_case("Äther", "äther"));
  EXPECT_FALSE(qm::equals_ignoring_ascii_case("AddOn", "AddOns"));
}

TEST(PercentVariables, ExpandsNamesSpelledExactly) {
  // setenv appends new names to the environment, so QM_TEST_OUTER comes before QM_TEST_INNER.
  ::setenv("QM_TEST_OUTER", "%QM_TEST_INNER%/inner", 1);
  ::setenv("QM_TEST_INNER", "/home/player/.local/share", 1);
  // Outer spaces are trimmed and the surrounding quotes removed.
  EXPECT_EQ(qm::expand_percent_variables("  \"%QM_TEST_INNER%/Games\"  "), "/home/player/.local/share/Games");
  EXPECT_EQ(qm::expand_percent_variables("%qm_test_inner%/x"), "%qm_test_inner%/x");
  // An unknown name stays as written, percent signs included.
  EXPECT_EQ(qm::expand_percent_variables("%QM_TEST_NOPE%/x"), "%QM_TEST_NOPE%/x");
  EXPECT_EQ(qm::expand_percent_variables("%QM_TEST_INNER%|%QM_TEST_INNER%"),
            "/home/player/.local/share|/home/player/.local/share");
  EXPECT_EQ(qm::expand_percent_variables("%QM_TEST_OUTER%"), "/home/player/.local/share/inner");
  ::unsetenv("QM_TEST_OUTER");
  ::unsetenv("QM_TEST_INNER");
}

}  // namespace
