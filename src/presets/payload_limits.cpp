#include "presets/payload_limits.hpp"

#include <string>

namespace qm::presets {
namespace {

// Held before a payload's own table in GeneratedPresets.lua: the outer table, the presets list
// with up to 49 presets not yet stored, the preset's table. Their keys are among the file's first
// constants, so they take no register.
constexpr std::size_t kPresetsFileRegisters = 52;
// Entered before a payload's table: the loader's call and the chunk, the outer table, the presets
// list and the preset, and room for the game's own calls around the loading of the file.
constexpr std::size_t kPresetsFileLevels = 5 + 45;

}  // namespace

MaybeFailure lua_payload_problem(const lua::LuaTableCost& payload) {
  using lua::kMaxLuaLevels;
  using lua::kMaxLuaRegisters;
  if (kPresetsFileRegisters + payload.registers > kMaxLuaRegisters) {
    return Failure{"TimelineReminders payload is too complex for the game's Lua 5.1: its tables would need " +
                   std::to_string(kPresetsFileRegisters + payload.registers) + " registers where a Lua function has " +
                   std::to_string(kMaxLuaRegisters) + " (nest fewer tables, or put fewer items before a nested table)"};
  }
  if (kPresetsFileLevels + payload.levels > kMaxLuaLevels) {
    return Failure{"TimelineReminders payload nests " + std::to_string(payload.levels) +
                   " levels deep; the game's Lua 5.1 reads at most " +
                   std::to_string(kMaxLuaLevels - kPresetsFileLevels)};
  }
  if (payload.constants > kMaxPresetConstants) {
    return Failure{"TimelineReminders payload holds " + std::to_string(payload.constants) +
                   " distinct texts and numbers; a preset may hold at most " + std::to_string(kMaxPresetConstants) +
                   " for the game's Lua 5.1"};
  }
  return std::nullopt;
}

}  // namespace qm::presets
