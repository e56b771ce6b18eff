/*
 * Checks that any text becomes a quoted script literal made of printable ASCII alone.
 */
#include "shell/script_string.hpp"

#include <gtest/gtest.h>

namespace {

TEST(AsciiScriptString, EscapesAllButPrintableAsciiAndReplacesBytesThatAreNotUtf8) {
  // U+1F600 needs a surrogate pair. The last text is split because \xff would otherwise swallow
  // the "b" as another hex digit.
  const struct {
    std::string text;
    std::string literal;
  } cases[] = {
      {"", R"("")"},
      {"window-1 /?a=b", R"("window-1 /?a=b")"},
      {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\0\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
      {"\u00fc\u20ac", R"("\u00fc\u20ac")"},
      {"\u2028\u2029", R"("\u2028\u2029")"},
      {"\U0001F600", R"("\ud83d\ude00")"},
      {"a\xff"
       "b\xc3",
       R"("a\ufffdb\ufffd")"},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::shell::ascii_script_string(c.text), c.literal) << c.literal;
}

}  // namespace
