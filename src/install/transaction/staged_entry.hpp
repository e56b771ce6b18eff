#pragma once
// Building the new content of one game-folder entry beside it, on its file system, so that a
// rename can swap it in whole. Files are hard-linked where source and folder share a file system
// (kept files cost no copy), else copied; nothing is ever written through a link into its source.
#include "base/maybe_failure.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace qm::install {

// Whether both paths (or, for one that does not exist yet, its nearest existing parent) lie on
// one file system, so a rename or a hard link between them works.
bool on_same_file_system(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether anything is at `path`, a link (even a dangling one) included: the link is not followed.
bool entry_exists(const std::filesystem::path& path);

enum class Sharing { link_when_possible, copy };

// How an entry of the source is matched with one `staged` holds: by its exact name, or ignoring
// ASCII case, as the game does.
enum class Names { exact, ignoring_case };

// Adds to the folder `staged` (created when missing) every entry of the tree `source` that
// `staged` does not hold yet at the same relative path, matched by `names`: the entries already
// there win. Links are recreated as links. The first failure ends it with its text.
MaybeFailure add_missing_entries(const std::filesystem::path& source, const std::filesystem::path& staged,
                                 Sharing sharing, Names names = Names::exact);

// `staged` as a new file with the content of `source`, or, for a link, as the same link.
MaybeFailure stage_file(const std::filesystem::path& source, const std::filesystem::path& staged, Sharing sharing);

// `source` moved to `staged` when both share a file system, else copied there.
MaybeFailure move_or_copy_tree(const std::filesystem::path& source, const std::filesystem::path& staged);

}  // namespace qm::install
