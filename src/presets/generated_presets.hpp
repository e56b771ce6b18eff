#pragma once
// GeneratedPresets.lua beside the generated packages file: the global table
// QuillmarrowGeneratedPresets tells the companion add-on which presets the player accepted (in
// their current version, and only those that pass validation). Rewritten whole each time.
#include "base/result.hpp"
#include "model/preset_definition.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::presets {

// The file's text for presets already chosen; `generated_at` is the time written into it.
std::string build_generated_presets_lua(const std::vector<PresetDefinition>& accepted_presets,
                                        std::string_view toolkit_version, bool apply_enabled,
                                        std::string_view generated_at);

// Keeps the presets the acceptance state records as accepted, then writes
// Interface/AddOns/Quillmarrow/GeneratedPresets.lua under the game folder (creating the folders,
// but only in an existing retail folder); the written path, or the error text.
Result<std::filesystem::path> write_generated_presets(const std::filesystem::path& retail_folder,
                                                      const std::vector<PresetDefinition>& presets,
                                                      std::string_view toolkit_version, bool apply_enabled);

}  // namespace qm::presets
