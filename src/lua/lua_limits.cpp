/*
 * Works out what a JSON value would cost Lua's parser, without writing any Lua. One recursive walk
 * hands the peak registers and levels up to the parent, which keeps the largest because siblings
 * are built one after another, while texts and numbers gather in one set shared by the whole walk.
 */
#include "lua/lua_limits.hpp"

#include "json/number_text.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace qm::lua {
namespace {

// Lua 5.1 (lparser.c): list items stored per SETLIST.
constexpr std::size_t kFieldsPerFlush = 50;

class CostWalk {
 public:
  LuaTableCost total(const json::Value& value) {
    const auto [registers, levels] = walk(value);
    return {registers, levels, constants_.size()};
  }

 private:
  std::pair<std::size_t, std::size_t> walk(const json::Value& value) {
    if (const auto* elements = value.get_if<json::Array>()) {
      std::size_t registers = 1;
      std::size_t levels = 1;
      for (std::size_t index = 0; index < elements->size(); ++index) {
        const auto [item_registers, item_levels] = walk((*elements)[index]);
        // One register for the table plus the items not yet flushed: with plain texts the 50th
        // item gives 1 + 49 + 1 = 51, the 51st only 1 + 0 + 1 = 2.
        registers = std::max(registers, 1 + index % kFieldsPerFlush + item_registers);
        levels = std::max(levels, 1 + item_levels);
      }
      return {registers, levels};
    }
    if (const auto* members = value.get_if<json::Object>()) {
      std::size_t registers = 1;
      std::size_t levels = 1;
      for (const auto& [key, member] : *members) {
        constants_.insert("s" + key);
        const auto [member_registers, member_levels] = walk(member);
        registers = std::max(registers, 2 + member_registers);
        levels = std::max(levels, 1 + member_levels);
      }
      return {registers, levels};
    }
    if (const auto* text = value.get_if<std::string>()) {
      constants_.insert("s" + *text);
      return {1, 1};
    }
    if (value.is_null() || value.get_if<bool>()) return {1, 1};
    // The prefixes keep the text 1 (s1) and the number 1 (n1) apart in the set.
    constants_.insert("n" + json::number_text(value));
    return {1, is_negative(value) ? 2 : 1};  // the minus is one more level
  }

  static bool is_negative(const json::Value& number) {
    // Every signed integer counts as negative, so this relies on non-negative ones being held as
    // unsigned.
    if (number.get_if<std::int64_t>()) return true;
    const auto* floating = number.get_if<double>();
    return floating && std::signbit(*floating);
  }

  std::set<std::string> constants_;
};

}  // namespace

LuaTableCost lua_table_cost(const json::Value& value) { return CostWalk().total(value); }

}  // namespace qm::lua
