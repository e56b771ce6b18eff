#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace qm::wow_path {

// The game's "_retail_" folder that a path names: a file gives its folder, "Interface" and
// "Interface/AddOns" (or ".../icons") give the folder above them, and a folder that holds
// "_retail_" gives that. Environment references (%NAME%) are expanded, "\" is a separator, a
// Windows drive path is translated through the Wine prefixes, and existing components are
// matched ignoring ASCII case. Nothing for a blank text, a text holding a control character, or
// when a parent is needed and there is none. Neither existence nor the retail check is required
// of the result.
std::optional<std::filesystem::path> normalize_wow_candidate(std::optional<std::string_view> raw);

}  // namespace qm::wow_path
