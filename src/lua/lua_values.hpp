#pragma once
// JSON values written as Lua: table keys, one-line literals for SavedVariables lines, and the
// indented block form of the generated presets file. Texts are quoted with lua_quote_string.
#include "json/value.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm::lua {

// The key bare when it is a Lua identifier that is no reserved word, else ["{quoted key}"].
std::string lua_table_key(std::string_view key);

// One line: nil, true/false, the number text, a quoted text, {a, b}, {key = value, ...}.
std::string lua_inline_value(const json::Value& value);

// Each member as "{key} = {inline value}", in the order given.
std::vector<std::string> lua_table_fields(const json::Object& members);

// Appends the value as an indented Lua table text at `depth` (two blanks per level): members
// and elements one per line with a trailing comma, floats in plain decimals, NaN as nil.
void lua_block_value(std::string& out, const json::Value& value, std::size_t depth);

}  // namespace qm::lua
