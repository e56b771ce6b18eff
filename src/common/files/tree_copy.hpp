#pragma once
// Copying a whole tree of files, folders and links onto another.
#include "base/maybe_failure.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace qm {

// Copies the tree under `source` onto `destination` (created with its parents first), merging:
// files and links of the same relative path are replaced, everything else already there stays.
// A link is recreated as a link with the same target, never followed, so a copy put back later
// is exactly what was there. The first failure (including a walk error) ends the copy and is
// given as its text; what was copied before stays.
MaybeFailure copy_dir_recursive(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace qm
