#pragma once
// The rules a preset passes before it is applied or listed in the generated presets file: the
// common fields first, then the rules of its target. Pure; the first failing rule decides.
#include "model/preset_definition.hpp"

#include <optional>
#include <string>

namespace qm::presets {

struct PresetValidationError {
  std::string preset_id;
  std::string message;
};

// Nothing when the preset passes.
std::optional<PresetValidationError> validate_preset_enforcement(const PresetDefinition& preset);

// The rules of the target "TimelineReminders": kind, forbidden keys, the window, the reminders,
// then whether the game's Lua 5.1 can load the payload as written (presets/payload_limits.hpp).
std::optional<PresetValidationError> validate_timeline_reminders(const PresetDefinition& preset);

}  // namespace qm::presets
