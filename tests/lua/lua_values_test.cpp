/*
 * Checks how JSON values are written as Lua source: table keys, values on one line and indented
 * blocks. Object members come out sorted by key, whatever their order in the input.
 */
#include "lua/lua_values.hpp"

#include "lua_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using lua_tests::json_of;
using qm::lua::lua_block_value;
using qm::lua::lua_inline_value;
using qm::lua::lua_table_key;

TEST(LuaValues, TableKeysAreBareOnlyForIdentifiersThatAreNoReservedWord) {
  // A reserved word counts only as the whole key, so "endgame" stays bare while "end" is
  // bracketed. Letters outside ASCII need brackets too.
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

TEST(LuaValues, InlineValuesOnOneLine) {
  // 2.0 keeps its fraction here, although 1 is written without one.
  EXPECT_EQ(lua_inline_value(json_of(R"({"b":[1,2.0,"x"],"a":{"end":null,"on":true},"c":{},"d":[]})")),
            R"({a = {["end"] = nil, on = true}, b = {1, 2.0, "x"}, c = {}, d = {}})");
  EXPECT_EQ(lua_inline_value(json_of("1e16")), "1e+16");
  EXPECT_EQ(lua_inline_value(json_of("0.25")), "0.25");
  EXPECT_EQ(lua_inline_value(json_of("-3")), "-3");
}

TEST(LuaValues, BlockValuesIndentTwoBlanksPerLevel) {
  // The block is appended to what out already holds, and the caller writes the assignment in front
  // of it.
  std::string out = "payload = ";
  lua_block_value(out, json_of(R"({"reminders":[{"time":2.5e3,"count":2500,"big":18446744073709551615}],
                                   "empty":{},"list":[],"name":"x","off":false,"nothing":null})"),
                  0);
  // The largest unsigned 64-bit number is written as its nearest double, with the shortest digits
  // filled up with zeros: 18446744073709552000. Empty tables stay on one line, and the last entry
  // of a table also gets a comma.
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
