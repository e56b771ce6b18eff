#pragma once
// The folder of the companion add-on, where the app writes the files it generates for the game.
#include "base/result.hpp"

#include <filesystem>
#include <string_view>

namespace qm::wow_path {

inline constexpr std::string_view kSelectRetailFolderBeforeWritingText =
    "Select a valid WoW _retail_ folder before writing game files.";

// Interface/AddOns/Quillmarrow under `retail_folder` (existing components matched ignoring ASCII
// case, as the game does), created with its missing parents. Only an existing retail folder
// receives it: a typed folder that does not exist, or one that is no game folder, gets nothing
// and the text above.
Result<std::filesystem::path> companion_addon_folder(const std::filesystem::path& retail_folder);

}  // namespace qm::wow_path
