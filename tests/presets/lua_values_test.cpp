/*
 * Checks how JSON values and texts become Lua source: table keys, quoted texts, one-line tables
 * and indented multi-line tables. The expected Lua is compared character by character, so a
 * changed blank, comma or key order fails a test. JSON input is parsed by json_of, which fails the
 * test itself when the text does not parse.
 */
#include "presets/lua_values.hpp"
#include "preset_fixture.hpp"
#include "presets/lua_text.hpp"

namespace presets_tests {
namespace {

using qm::presets::lua_block_value;
using qm::presets::lua_inline_value;
using qm::presets::lua_table_key;

// Reserved words are matched against the whole key: "end" needs brackets, "endgame" does not. A
// letter outside ASCII such as "é" needs them too, and so does the empty key.
TEST(LuaValues, TableKeysAreBareOnlyForIdentifiersThatAreNoReservedWord) {
  const struct {
    const char* key;
    const char* lua;
  } cases[] = {
      {"encounterID", "encounterID"},
      {"_private1", "_private1"},
      {"1st", "[\"1st\"]"},
      {"a-b", "[\"a-b\"]"},
      {"", "[\"\"]"},
      {"end", "[\"end\"]"},
      {"nil", "[\"nil\"]"},
      {"endgame", "endgame"},
      {"é", "[\"é\"]"},
      {"say \"hi\"", "[\"say \\\"hi\\\"\"]"},
  };
  for (const auto& c : cases) EXPECT_EQ(lua_table_key(c.key), c.lua) << c.key;
}

TEST(LuaValues, QuotedTextsEscapeOnlyBackslashQuoteAndLineBreaks) {
  EXPECT_EQ(qm::presets::lua_quote_string("a\\nb"), "\"a\\\\nb\"");
  // The tab comes out as the raw byte, while the line feed and the carriage return become two
  // characters each.
  EXPECT_EQ(qm::presets::lua_quote_string("l1\nl2\r\t"), "\"l1\\nl2\\r\t\"");
  // Long texts are searched a word at a time: each escaped byte is found wherever it stands.
  const std::string plain(40, 'x');
  const std::pair<char, const char*> escaped[] = {{'\\', "\\\\"}, {'"', "\\\""}, {'\r', "\\r"}, {'\n', "\\n"}};
  // The position runs from 0 to 40 inclusive, so the special byte also stands before the first and
  // after the last x.
  for (std::size_t at = 0; at <= plain.size(); ++at) {
    for (const auto& [special, written] : escaped) {
      EXPECT_EQ(qm::presets::lua_quote_string(plain.substr(0, at) + special + plain.substr(at)),
                "\"" + plain.substr(0, at) + written + plain.substr(at) + "\"")
          << at;
    }
    const std::string kept = plain.substr(0, at) + "\t\x01\xc3\xa9'" + plain.substr(at);
    EXPECT_EQ(qm::presets::lua_quote_string(kept), "\"" + kept + "\"") << at;
  }
}

TEST(LuaValues, InlineValuesOnOneLine) {
  // Keys come out sorted, not in input order, 2.0 loses its fraction, and an empty object and an
  // empty list both become {}.
  EXPECT_EQ(lua_inline_value(json_of(R"({"b":[1,2.0,"x"],"a":{"end":null,"on":true},"c":{},"d":[]})")),
            R"({a = {["end"] = nil, on = true}, b = {1, 2.0, "x"}, c = {}, d = {}})");
  EXPECT_EQ(lua_inline_value(json_of("1e16")), "1e+16");
  EXPECT_EQ(lua_inline_value(json_of("0.25")), "0.25");
  EXPECT_EQ(lua_inline_value(json_of("-3")), "-3");
}

TEST(LuaValues, BlockValuesIndentTwoBlanksPerLevel) {
  std::string out = "payload = ";
  // The text is appended to what out already holds. 18446744073709551615 is 2^64-1, which a double
  // cannot hold exactly, hence the rounded digits ending in 000.
  lua_block_value(out, json_of(R"({"reminders":[{"time":2.5e3,"count":2500,"big":18446744073709551615}],
                                   "empty":{},"list":[],"name":"x","off":false,"nothing":null})"),
                  0);
  EXPECT_EQ(out,
            "payload = {\n"
            "  empty = {},\n"
            "  list = {},\n"
            "  name = \"x\",\n"
            "  nothing = nil,\n"
            "  off = false,\n"
            "  reminders = {\n"
            "    {\n"
            "      big = 18446744073709552000,\n"
            "      count = 2500,\n"
            "      time = 2500,\n"
            "    },\n"
            "  },\n"
            "}");
}

}  // namespace
}  // namespace presets_tests
