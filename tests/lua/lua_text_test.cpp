/*
 * Checks how a text becomes a double-quoted Lua string: backslash, double quote, carriage return
 * and line feed are escaped, and the other bytes tried here pass unchanged.
 */
#include "lua/lua_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(LuaText, QuotedTextsEscapeOnlyBackslashQuoteAndLineBreaks) {
  EXPECT_EQ(qm::lua::lua_quote_string(""), "\"\"");
  EXPECT_EQ(qm::lua::lua_quote_string("a\\b\"c\rd\ne\tf\x01g é"), "\"a\\\\b\\\"c\\rd\\ne\tf\x01g é\"");
  // The input is a backslash followed by the letter n, not a line break, so only the backslash is
  // doubled.
  EXPECT_EQ(qm::lua::lua_quote_string("a\\nb"), "\"a\\\\nb\"");
  EXPECT_EQ(qm::lua::lua_quote_string("l1\nl2\r\t"), "\"l1\\nl2\\r\t\"");
  // Long texts are searched a word at a time: each escaped byte is found wherever it stands.
  const std::string plain(40, 'x');
  const std::pair<char, const char*> escaped[] = {{'\\', "\\\\"}, {'"', "\\\""}, {'\r', "\\r"}, {'\n', "\\n"}};
  // The upper bound is included, so the special byte also lands behind the last x.
  for (std::size_t at = 0; at <= plain.size(); ++at) {
    for (const auto& [special, written] : escaped) {
      EXPECT_EQ(qm::lua::lua_quote_string(plain.substr(0, at) + special + plain.substr(at)),
                "\"" + plain.substr(0, at) + written + plain.substr(at) + "\"")
          << at;
    }
    const std::string kept = plain.substr(0, at) + "\t\x01\xc3\xa9'" + plain.substr(at);
    EXPECT_EQ(qm::lua::lua_quote_string(kept), "\"" + kept + "\"") << at;
  }
}

}  // namespace
