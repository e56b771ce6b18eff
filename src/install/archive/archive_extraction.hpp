#pragma once
// Unpacking a downloaded ZIP payload into an install's extraction folder. Entries are read
// with the archive library and written by us, so no entry can place a link, set permissions or
// land outside the folder.
#include "base/maybe_failure.hpp"
#include "common/input_limits.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qm::install {

// What one archive may cost: the bytes of all its entries expanded, and how many entries it holds.
struct ArchiveLimits {
  std::uint64_t max_expanded_bytes = limits::kMaxArchiveExpandedBytes;
  std::size_t max_entries = limits::kMaxArchiveEntries;
};

// Extracts every entry of `payload` below `root` (created with its parents), in the order of
// the archive's central directory, streaming each entry's bytes into its file. All names and the
// recorded sizes are judged first, so a refused name or an archive over `limits` writes nothing:
// "Zip entry escapes extraction root: {}" for a name that leads outside `root`, the guard's
// refusal for a name holding a control character or ":", a text naming the entry for a name that
// is not UTF-8, and the limit's own text. Folder names that differ only in ASCII case are one
// folder; two files whose names differ only in case are refused, naming both, and a later file of
// the very same name replaces the earlier one. Otherwise the first failure (the system's text, the archive
// reader's text, bytes beyond the limit) ends the extraction, and entries written before it stay.
MaybeFailure extract_zip_guarded(const std::filesystem::path& payload, const std::filesystem::path& root,
                                 const ArchiveLimits& limits = {});

}  // namespace qm::install
