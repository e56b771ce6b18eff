#pragma once
// A game folder to go with the sample service's large toolkit, for the scan benchmarks.
#include "support/temp_dir.hpp"

#include <filesystem>

namespace test_support {

// Writes `_retail_` below the folder and returns it: add-ons named as the large toolkit's
// packages (every fourth a version behind, every tenth with its TOC name in other letter case),
// three files each, and a large Interface/ICONS folder.
std::filesystem::path write_large_game_folder(const TempDir& dir, int addons, int icons);

}  // namespace test_support
