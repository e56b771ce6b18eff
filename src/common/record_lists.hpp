#pragma once
// Lists of shared records narrowed or mapped one rule per element; the input order is kept.
#include "model/install_target.hpp"
#include "model/managed_package.hpp"
#include "model/preset_definition.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The packages (copies) whose tier the viewer's tier reaches (`viewer_tier_at_least`).
std::vector<ManagedPackage> packages_for_viewer_tier(const std::vector<ManagedPackage>& packages,
                                                     std::string_view viewer_tier);

// The same rule on the presets' tier.
std::vector<PresetDefinition> presets_for_viewer_tier(const std::vector<PresetDefinition>& presets,
                                                      std::string_view viewer_tier);

// Per target its `addonFolder` when present, else its `path`; blank texts dropped, kept ones
// untrimmed. A present but blank `addonFolder` drops the target (its path is not tried).
std::vector<std::string> install_target_folder_names(const std::vector<InstallTarget>& targets);

}  // namespace qm
