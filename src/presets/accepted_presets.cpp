/*
 * Picks the accepted presets by reference and copies them on request.
 */
#include "presets/accepted_presets.hpp"

namespace qm::presets {

std::vector<PresetRef> select_accepted_presets(const std::vector<PresetDefinition>& presets,
                                               const AcceptanceState& state) {
  std::vector<PresetRef> accepted;
  for (const PresetDefinition& preset : presets) {
    // The reference points into `presets`, so that vector must outlive the result and stay
    // unchanged.
    if (is_preset_accepted(state, preset)) accepted.emplace_back(preset);
  }
  return accepted;
}

// The copies no longer depend on the source list.
std::vector<PresetDefinition> clone_preset_definitions(const std::vector<PresetRef>& presets) {
  std::vector<PresetDefinition> copies;
  copies.reserve(presets.size());
  for (const PresetDefinition& preset : presets) copies.push_back(preset);
  return copies;
}

}  // namespace qm::presets
