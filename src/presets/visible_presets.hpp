#pragma once
// The presets of the session's server data that the viewer's tier reaches, with the server
// data's version: what every preset command works on.
#include "model/preset_definition.hpp"

#include <string>
#include <vector>

namespace qm::presets {

struct VisiblePresets {
  std::vector<PresetDefinition> presets;
  std::string toolkit_version;
};

}  // namespace qm::presets
