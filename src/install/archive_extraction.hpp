#pragma once
// Unpacking a downloaded ZIP payload into an install's extraction folder. Entries are read
// with the archive library and written by us, so no entry can place a link, set permissions or
// land outside the folder.
#include <filesystem>
#include <optional>
#include <string>

namespace qm::install {

// Extracts every entry of `payload` below `root` (created with its parents), in the order of
// the archive's central directory, streaming each entry's bytes into its file. The first
// failure ends the extraction and is answered: the system's text, the archive reader's text,
// or "Zip entry escapes extraction root: {}" for an entry whose name leads outside `root`
// (absolute names, "..", links). Entries written before it stay.
std::optional<std::string> extract_zip_guarded(const std::filesystem::path& payload,
                                               const std::filesystem::path& root);

}  // namespace qm::install
