#pragma once
// Backup folders are never shared between two operations: a folder is claimed by creating it, so
// a second operation of the same moment gets a name of its own instead of writing into the first
// one's copies.
#include "base/result.hpp"

#include <filesystem>
#include <string_view>

namespace qm {

// Creates `parent` with its parents, then the first of `{name}`, `{name}-2`, `{name}-3`, ... that
// did not exist yet; that folder, or the system's error text.
Result<std::filesystem::path> create_fresh_folder(const std::filesystem::path& parent, std::string_view name);

}  // namespace qm
