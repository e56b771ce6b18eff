#pragma once
// Which paths of the game folder one install target occupies, and whether that list names
// everything the target put there; the retired-item cleanup finds and removes items by it.
#include "model/install_target.hpp"

#include <filesystem>
#include <string_view>
#include <vector>

namespace qm::install {

struct CandidatePaths {
  std::vector<std::filesystem::path> paths;
  // The list names everything the target placed, so removing it removes the target whole.
  bool precise = false;
};

// By the target's `type` (ASCII case ignored): "icons" gives its expected files under
// Interface/ICONS; "addon" its add-on folders under Interface/AddOns (`fallback_name`, the
// retired item's id, when nothing else names one); any other type its expected files below
// its `path`, or `path` itself. A target whose path texts the outside-name guard refuses, or
// whose add-on folder names are no plain names, gives no paths at all. Nothing is looked up on
// disk.
CandidatePaths install_target_paths(const InstallTarget& target, const std::filesystem::path& retail_folder,
                                    std::string_view fallback_name);

}  // namespace qm::install
