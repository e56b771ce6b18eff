#pragma once
// The add-on folders that a target's expected-file paths name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::install {

// "\" read as "/", the path cut into trimmed non-empty segments: the segment after the first
// "AddOns" (ASCII case ignored) that is not the last segment, else the first segment; nothing
// for a path without segments.
std::optional<std::string> addon_folder_of_expected_file(std::string_view expected_file);

// `addon_folder_of_expected_file` of each file; files that name no folder are skipped.
std::vector<std::string> multi_folder_addon_names(const std::vector<std::string>& expected_files);

}  // namespace qm::install
