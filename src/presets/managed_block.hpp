#pragma once
// The comment lines that open and close one managed block in a SavedVariables file, so a later
// write finds its own block again and replaces it.
#include <string>
#include <string_view>

namespace qm::presets {

inline constexpr std::string_view kManagedBlockMarker = "Quillmarrow managed config";

// "-- >>> {marker}: {label}" and "-- <<< {marker}: {label}", line breaks of the label as blanks;
// without a line feed.
std::string managed_block_start(std::string_view label);
std::string managed_block_end(std::string_view label);

}  // namespace qm::presets
