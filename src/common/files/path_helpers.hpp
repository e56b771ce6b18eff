#pragma once
// Paths built from texts that the catalogue and the server give. Those texts may use "/" or "\"
// as separators; both become the platform's "/". They are joined as the platform joins paths, so
// an absolute text replaces the base: callers that must stay inside the game folder check the
// result themselves.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The text with every "\" as "/".
std::string with_forward_slashes(std::string_view text);

// `base` joined with the trimmed text; `base` unchanged when the text is blank.
std::filesystem::path join_relative_path(const std::filesystem::path& base, std::string_view relative);

// {target folder}/{file} for each expected file name.
std::vector<std::filesystem::path> expected_file_paths(const std::vector<std::string>& files,
                                                       const std::filesystem::path& target_folder);
// {game folder}/Interface/ICONS/{file} for each expected file name.
std::vector<std::filesystem::path> icon_file_paths(const std::vector<std::string>& files,
                                                   const std::filesystem::path& game_folder);
// {game folder}/Interface/AddOns/{name} for each add-on folder name.
std::vector<std::filesystem::path> addon_folder_paths(std::vector<std::string> names,
                                                      const std::filesystem::path& game_folder);

// A path's text for records and messages: invalid UTF-8 sequences become U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace qm
