#pragma once
// Lists taken from one folder walk (`walk_folder`), in walk order. Walk errors are skipped and
// links are never kept; none of these fail.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace qm {

// Folders (valid UTF-8 name) that hold "{name}.toc" that is not a folder (a link to a file counts).
std::vector<std::filesystem::path> find_toc_addon_folders(const std::filesystem::path& start);

// Files whose name passes `matches_include_pattern`.
std::vector<std::filesystem::path> collect_icon_files(const std::filesystem::path& start,
                                                      std::string_view include_pattern);

// The folder of the first ".toc" file (extension in any ASCII case) whose folder path is the
// shortest text; nothing when the tree has none.
std::optional<std::filesystem::path> shallowest_toc_folder(const std::filesystem::path& start);

// "*" matches every name; "*{suffix}" matches a name ending in the suffix, case kept; any other
// pattern matches a name equal to it ignoring ASCII case. The name is the last path component
// (the empty text when there is none or it is not valid UTF-8).
bool matches_include_pattern(std::string_view pattern, const std::filesystem::path& path);

}  // namespace qm
