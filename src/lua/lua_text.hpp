#pragma once
// Text forms shared by the generated Lua files of the companion add-on.
#include <string>
#include <string_view>

namespace qm::lua {

// A Lua string literal: backslash, double quote, carriage return and line feed escaped, the rest
// unchanged, the whole between double quotes.
std::string lua_quote_string(std::string_view text);

}  // namespace qm::lua
