#pragma once
// The game runs under Wine, which ignores letter case in file names; fixed names such as
// "Interface", "AddOns", "ICONS" and "{folder}.toc", and the files a catalogue expects, are
// therefore matched ignoring ASCII case. An exact match always wins over a case-folded one.
#include <filesystem>
#include <optional>
#include <string_view>

namespace qm {

// The entry of `folder` named `name`: the exact name when such an entry exists (links are not
// followed for this test), else the first listed entry whose name matches ignoring ASCII case.
std::optional<std::filesystem::path> find_entry_ignoring_case(const std::filesystem::path& folder,
                                                              std::string_view name);

// `base` joined with each component of `relative`, every component matched as above. From the
// first component that matches nothing on, the rest is appended as written, so the result names
// where the entry would be. "." components are dropped; ".." and the root are kept unresolved.
std::filesystem::path resolve_ignoring_case(const std::filesystem::path& base, const std::filesystem::path& relative);

// An absolute or relative path with each existing component matched ignoring ASCII case.
std::filesystem::path resolve_ignoring_case(const std::filesystem::path& path);

}  // namespace qm
