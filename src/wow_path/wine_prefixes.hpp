#pragma once
// The game runs inside a Wine prefix. The Windows places where an installation is looked for
// (program-files folders, drive letters, Battle.net's ProgramData) are found in the prefixes
// that exist for this user: WINEPREFIX, ~/.wine, Lutris (~/Games/*), Steam
// (steamapps/compatdata/*/pfx) and Bottles. Only these fixed places are looked at; nothing is
// searched recursively.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace qm::wow_path {

// The prefixes found, each once, in the order above.
std::vector<std::filesystem::path> find_wine_prefixes();

// True for a Windows drive path such as "D:\Games" or "c:/games" (a letter, a colon, then a
// separator or nothing).
bool is_windows_drive_path(std::string_view text);

// The folder a drive letter of the prefix stands for: its "dosdevices/x:" link, or "drive_c"
// for C: in a prefix without links. Nothing when that is not an existing directory.
std::optional<std::filesystem::path> wine_drive_root(const std::filesystem::path& prefix, char letter);

// A Windows drive path translated through the prefix's drive links, each component below the
// drive matched ignoring ASCII case as Wine does. Nothing when the text is no drive path or the
// prefix has no such drive.
std::optional<std::filesystem::path> translate_windows_path(const std::filesystem::path& prefix, std::string_view text);

}  // namespace qm::wow_path
