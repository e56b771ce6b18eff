#pragma once
// The presets the acceptance state records as accepted in their current version.
#include "model/preset_definition.hpp"
#include "presets/acceptance_state.hpp"

#include <functional>
#include <vector>

namespace qm::presets {

using PresetRef = std::reference_wrapper<const PresetDefinition>;

// The presets `is_preset_accepted` reports, in list order.
std::vector<PresetRef> select_accepted_presets(const std::vector<PresetDefinition>& presets,
                                               const AcceptanceState& state);

// Full copies, payload included.
std::vector<PresetDefinition> clone_preset_definitions(const std::vector<PresetRef>& presets);

}  // namespace qm::presets
