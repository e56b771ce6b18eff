#pragma once
// Whether a preset's payload loads in the game's Lua 5.1 where the app writes it: inside the
// tables of GeneratedPresets.lua, and as the reminders of the account SavedVariables. What one
// Lua function can hold is in lua/lua_limits.hpp.
#include "base/maybe_failure.hpp"
#include "lua/lua_limits.hpp"

#include <cstddef>

namespace qm::presets {

// The most distinct texts and numbers one preset's payload may hold: four such fill one Lua function.
inline constexpr std::size_t kMaxPresetConstants = 65'000;

// Why a preset payload written into the generated presets file, and its reminders into the
// account SavedVariables, would not load in the game; nothing when it would.
MaybeFailure lua_payload_problem(const lua::LuaTableCost& payload);

}  // namespace qm::presets
