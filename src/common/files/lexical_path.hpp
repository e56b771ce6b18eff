#pragma once
// Paths judged by their text alone, never by the disk: where an archive entry or a catalogue
// path would land, and whether that stays inside a folder.
#include <filesystem>

namespace qm {

// The path rebuilt from its components: the root kept, "." dropped, ".." taking back the last
// component taken so far (nothing above the root).
std::filesystem::path normalize_path_lexically(const std::filesystem::path& path);

// Whether `path` equals `root` or lies inside it, component by component, both normalised
// lexically first.
bool lies_within_lexically(const std::filesystem::path& path, const std::filesystem::path& root);

}  // namespace qm
