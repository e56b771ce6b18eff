#pragma once
// Destinations in the game folder built from catalogue texts: refused when they lead outside
// the folder or name something else than their text says, otherwise spelled as the entries
// already on disk are (the game ignores case).
#include <filesystem>
#include <optional>

namespace qm::install {

// `destination` with each existing component below `folder` matched ignoring ASCII case;
// nothing when it does not lie inside `folder` once normalised lexically, or when a component
// below `folder` is no plain name (a control character, ":").
std::optional<std::filesystem::path> destination_inside(const std::filesystem::path& folder,
                                                        const std::filesystem::path& destination);

// The same, for a destination that must name an entry below `folder`, never `folder` itself.
std::optional<std::filesystem::path> entry_inside(const std::filesystem::path& folder,
                                                  const std::filesystem::path& destination);

}  // namespace qm::install
