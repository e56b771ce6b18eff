#pragma once
// Version texts read from upstream files and release tags.
#include <optional>
#include <string>
#include <string_view>

namespace qm::latest {

// Trimmed; nothing when that leaves no text or the text holds "@" (an unexpanded placeholder).
std::optional<std::string> clean_version_text(std::string_view text);

}  // namespace qm::latest
