#include "presets/lua_limits.hpp"

#include "json/number_text.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace qm::presets {
namespace {

// Lua 5.1 (lparser.c, lcode.c): a function's registers, items stored per SETLIST, nesting levels.
constexpr std::size_t kMaxRegisters = 249;
constexpr std::size_t kFieldsPerFlush = 50;
constexpr std::size_t kMaxLevels = 200;

// Held before a payload's own table in GeneratedPresets.lua: the outer table, the presets list
// with up to 49 presets not yet stored, the preset's table. Their keys are among the file's first
// constants, so they take no register.
constexpr std::size_t kPresetsFileRegisters = 52;
// Entered before a payload's table: the loader's call and the chunk, the outer table, the presets
// list and the preset, and room for the game's own calls around the loading of the file.
constexpr std::size_t kPresetsFileLevels = 5 + 45;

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
    constants_.insert("n" + json::number_text(value));
    return {1, is_negative(value) ? 2 : 1};  // the minus is one more level
  }

  static bool is_negative(const json::Value& number) {
    if (number.get_if<std::int64_t>()) return true;
    const auto* floating = number.get_if<double>();
    return floating && std::signbit(*floating);
  }

  std::set<std::string> constants_;
};

}  // namespace

LuaTableCost lua_table_cost(const json::Value& value) { return CostWalk().total(value); }

MaybeFailure lua_payload_problem(const LuaTableCost& payload) {
  if (kPresetsFileRegisters + payload.registers > kMaxRegisters) {
    return "TimelineReminders payload is too complex for the game's Lua 5.1: its tables would need " +
           std::to_string(kPresetsFileRegisters + payload.registers) + " registers where a Lua function has " +
           std::to_string(kMaxRegisters) + " (nest fewer tables, or put fewer items before a nested table)";
  }
  if (kPresetsFileLevels + payload.levels > kMaxLevels) {
    return "TimelineReminders payload nests " + std::to_string(payload.levels) +
           " levels deep; the game's Lua 5.1 reads at most " + std::to_string(kMaxLevels - kPresetsFileLevels);
  }
  if (payload.constants > kMaxPresetConstants) {
    return "TimelineReminders payload holds " + std::to_string(payload.constants) +
           " distinct texts and numbers; a preset may hold at most " + std::to_string(kMaxPresetConstants) +
           " for the game's Lua 5.1";
  }
  return std::nullopt;
}

}  // namespace qm::presets
