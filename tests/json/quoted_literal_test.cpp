#include "json/quoted_literal.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using qm::json::C1Controls;
using qm::json::quoted_literal;

TEST(QuotedLiteral, EscapesQuotesBackslashesAndControlsAndKeepsTheRest) {
  const struct {
    std::string text;
    const char* kept;     // C1 controls as they are
    const char* escaped;  // C1 controls as \u{hex}
  } cases[] = {
      {"plain", R"("plain")", R"("plain")"},
      {"", R"("")", R"("")"},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")", R"("say \"hi\" \\ bye")"},
      {std::string("\0\t\n\r", 4), R"("\0\t\n\r")", R"("\0\t\n\r")"},
      {"\x01\x1b\x1f\x7f", R"("\u{1}\u{1b}\u{1f}\u{7f}")", R"("\u{1}\u{1b}\u{1f}\u{7f}")"},
      // U+0080 and U+009F are C1 controls; U+00A0 (no-break space) and é are not.
      {"a\xc2\x80z\xc2\x9f", "\"a\xc2\x80z\xc2\x9f\"", R"("a\u{80}z\u{9f}")"},
      {"\xc2\xa0na\xc3\xafve", "\"\xc2\xa0na\xc3\xafve\"", "\"\xc2\xa0na\xc3\xafve\""},
      // A lead byte at the very end has nothing after it to read as a C1 control.
      {"end\xc2", "\"end\xc2\"", "\"end\xc2\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quoted_literal(c.text, C1Controls::kept), c.kept) << c.kept;
    EXPECT_EQ(quoted_literal(c.text, C1Controls::escaped), c.escaped) << c.escaped;
  }
}

}  // namespace
