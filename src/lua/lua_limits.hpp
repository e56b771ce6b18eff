#pragma once
// What the game's Lua 5.1 can load of a value written as a Lua table (lua_values.hpp). Its parser
// gives a function 250 registers: every table being built holds one, and a table's list items
// stay in registers until 50 of them are stored at once, so each nested table holds its own and
// its outer tables' pending items ("function or expression too complex"); a key given as a
// constant past the 256th of the function takes one more. Expressions nest at most 200 levels
// deep ("chunk has too many syntax levels"), and a function holds at most 262,143 distinct
// texts and numbers ("constant table overflow"). One file that breaks any of them fails to load
// whole, the player's own SavedVariables with it.
#include "json/value.hpp"

#include <cstddef>

namespace qm::lua {

struct LuaTableCost {
  std::size_t registers = 0;  // at the peak of building the value, its own table included
  std::size_t levels = 0;     // expression levels the parser enters, the value's own included
  std::size_t constants = 0;  // distinct texts (keys included) and numbers it holds
};

// Counts every key as a register, as in a file with more than 256 constants before it.
LuaTableCost lua_table_cost(const json::Value& value);

// What one Lua 5.1 function may hold (lparser.c, lcode.c): its registers, the expression levels
// its parser enters, its distinct texts and numbers.
inline constexpr std::size_t kMaxLuaRegisters = 249;
inline constexpr std::size_t kMaxLuaLevels = 200;
inline constexpr std::size_t kMaxLuaConstants = 262'143;

}  // namespace qm::lua
