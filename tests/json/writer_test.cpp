// Text escaping and scalar answers: the compact text is hashed, so every byte counts.
#include "json/codec.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::json {
namespace {

// Each text is written and read back, so the escapes chosen here are also ones the reader undoes.
// The slash, the 0x7f byte and characters beyond ASCII stay as they are. The text with a NUL is
// given its length, because a plain literal would end at that byte.
TEST(Writer, EscapesOnlyWhatJsonRequires) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tab\there \"quoted\"", R"("tab\there \"quoted\"")"},
      {"back\\slash/slash", R"("back\\slash/slash")"},
      {"\b\f\n\r", R"("\b\f\n\r")"},
      {std::string("\x00\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
      {"\x7f", "\"\x7f\""},
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
      {"C:\\Games\\World of Warcraft\\_retail_", R"("C:\\Games\\World of Warcraft\\_retail_")"},
  };
  for (const auto& [text, written] : cases) {
    EXPECT_EQ(encode(text), written);
    EXPECT_EQ(*decode<std::string>(written), text);
  }
}

// Long texts are escaped a word at a time: each byte that needs escaping is found wherever it
// stands in a word.
TEST(Writer, EscapesEverySpecialByteWhereverItStandsInALongText) {
  // Forty bytes cover several words, and the position runs from before the first byte to after the
  // last.
  const std::string plain(40, 'x');
  const std::vector<std::pair<char, std::string>> specials = {
      {'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}, {'\x1f', "\\u001f"}, {'\0', "\\u0000"}};
  for (std::size_t at = 0; at <= plain.size(); ++at) {
    for (const auto& [special, escaped] : specials) {
      const std::string text = plain.substr(0, at) + special + plain.substr(at);
      EXPECT_EQ(encode(text), "\"" + plain.substr(0, at) + escaped + plain.substr(at) + "\"") << at;
    }
    // The counterpart: these bytes lie near or beyond the escaped ranges and must not be taken for
    // special ones at any offset.
    const std::string raw = plain.substr(0, at) + "\x7f\xc3\xa9 /" + plain.substr(at);
    EXPECT_EQ(encode(raw), "\"" + raw + "\"") << at;
  }
}

// A literal has to come out as text although a char pointer also converts to bool. The largest
// unsigned value must not pass through a signed type, which would make it -1. An empty list stays
// `[]` in the pretty form too, without a line break.
TEST(Writer, ScalarAnswers) {
  EXPECT_EQ(encode("plain"), "\"plain\"");
  EXPECT_EQ(encode(std::uint32_t{0}), "0");
  EXPECT_EQ(encode(std::int64_t{-42}), "-42");
  EXPECT_EQ(encode(UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(encode(nullptr), "null");
  EXPECT_EQ(encode(true), "true");
  EXPECT_EQ(encode(std::optional<std::string>()), "null");
  EXPECT_EQ(encode(std::vector<std::string>{}), "[]");
  EXPECT_EQ(encode(std::vector<std::string>{"a", "b"}), R"(["a","b"])");
  EXPECT_EQ(encode_pretty(std::vector<std::string>{}), "[]");
  EXPECT_EQ(encode_pretty(std::vector<std::string>{"a"}), "[\n  \"a\"\n]");
}

// The division gives infinity, for which JSON has no number.
TEST(Writer, NonFiniteNumbersBecomeNull) { EXPECT_EQ(encode(Value(1.0 / 0.0)), "null"); }

}  // namespace
}  // namespace qm::json
