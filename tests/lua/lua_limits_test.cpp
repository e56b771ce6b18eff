// The cost of a value written as Lua tables, as Lua 5.1's parser counts it.
#include "lua/lua_limits.hpp"

#include "json/value.hpp"
#include "lua_fixture.hpp"
#include "support/lua_table_shapes.hpp"

#include <gtest/gtest.h>

namespace {

using lua_tests::json_of;
using qm::json::Array;
using qm::json::Value;
using test_support::needing_registers;
using test_support::nested_arrays;

TEST(LuaTableCost, CountsRegistersLevelsAndConstantsAsLua51Does) {
  const struct {
    const char* json;
    std::size_t registers, levels, constants;
  } cases[] = {
      {"1", 1, 1, 1},       {"-5", 1, 2, 1},    {"null", 1, 1, 0},       {"[]", 1, 1, 0},
      {"[1,2,3]", 4, 2, 3}, {"[[1]]", 3, 3, 1}, {R"({"a":1})", 3, 2, 2}, {R"({"a":"a","b":{"c":[2.5]}})", 6, 4, 4},
  };
  for (const auto& c : cases) {
    const auto cost = qm::lua::lua_table_cost(json_of(c.json));
    EXPECT_EQ(cost.registers, c.registers) << c.json;
    EXPECT_EQ(cost.levels, c.levels) << c.json;
    EXPECT_EQ(cost.constants, c.constants) << c.json;
  }
  // Fifty list items are stored at a time, so a long flat list never needs more than 51.
  Array long_list(500, Value(7));
  EXPECT_EQ(qm::lua::lua_table_cost(Value(long_list)).registers, 51u);
  EXPECT_EQ(qm::lua::lua_table_cost(nested_arrays(6, 45)).registers, 276u);
  EXPECT_EQ(qm::lua::lua_table_cost(needing_registers(197)).registers, 197u);
}

}  // namespace
