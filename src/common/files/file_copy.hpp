#pragma once
// Copies of one file or one link. The target is always made new, never opened through a link
// that is there, so a copy writes only where it means to; the bytes go through `write_all`, so a
// full disk reads as the system's own reason.
#include "base/maybe_failure.hpp"
#include "common/files/safe_file_write.hpp"

#include <filesystem>

namespace qm {

// What becomes of an entry already at the target: the copy fails ("File exists"), or the entry
// goes first (a link as the link itself; a folder stays, and the copy fails).
enum class ExistingEntry { fail, replace };

// `target` as a new file with the bytes and permissions of the file `source`, which is opened as
// any file is (a link to a file gives that file). A copy that fails part-way leaves no target.
MaybeFailure copy_file_whole(const std::filesystem::path& source, const std::filesystem::path& target,
                             ExistingEntry existing, Flush flush = Flush::skip);

// `target` as a new link with the same target text as the link `source`; what either points to
// is never touched.
MaybeFailure copy_link(const std::filesystem::path& source, const std::filesystem::path& target,
                       ExistingEntry existing);

// A link as `copy_link` copies it, anything else as `copy_file_whole` does.
MaybeFailure copy_file_or_link(const std::filesystem::path& source, const std::filesystem::path& target,
                               ExistingEntry existing);

}  // namespace qm
