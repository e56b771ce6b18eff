#pragma once
// The presets of the session's server data that the viewer's tier reaches, with the server
// data's version: what every preset command works on.
#include "model/preset_definition.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace qm::presets {

struct VisiblePresets {
  std::vector<PresetDefinition> presets;
  std::string toolkit_version;
};

// The first visible preset whose id is exactly this one; null when none is.
inline const PresetDefinition* find_visible_preset(const VisiblePresets& visible, std::string_view id) {
  const auto found = std::find_if(visible.presets.begin(), visible.presets.end(),
                                  [&](const PresetDefinition& each) { return each.id == id; });
  return found == visible.presets.end() ? nullptr : &*found;
}

}  // namespace qm::presets
