#pragma once
#include <filesystem>

namespace qm::wow_path {

// An existing directory (links followed) that is named "_retail_" in any ASCII case, or that
// holds the file "Wow.exe", or the folder "Interface", or the folder "Data" (names matched
// ignoring ASCII case, as under Wine).
bool is_retail_folder(const std::filesystem::path& path);

}  // namespace qm::wow_path
