#pragma once
// The links a player made in the game folder. Players keep some of the game's own folders
// elsewhere behind a link (one Interface/AddOns shared by several installs or Wine prefixes, a
// shared WTF): those links are the game folder as the player laid it out, and the app works
// through them as the game does. Any other link (an add-on folder linked to the player's own
// copy, a folder of their own) is the player's: the app may move or replace the link itself, but
// never writes or deletes behind it.
#include <filesystem>

namespace qm::install {

// Whether the way from `retail_folder` down to `folder`, which lies lexically inside it (or is
// it), passes no link but those of the game's own folders: "Interface", "Interface/AddOns",
// "Interface/ICONS" and "WTF", spelled in any ASCII case. The part of the way that does not exist
// yet passes no link.
bool reached_through_game_folders(const std::filesystem::path& retail_folder, const std::filesystem::path& folder);

}  // namespace qm::install
