/*
 * Picks folders or files out of a folder walk by entry kind and name. The searches share a helper
 * that drops walk errors and lets the walk go on, so an unreadable part leaves a gap in the result
 * instead of ending it. Names and extensions are checked as UTF-8 before they are compared as
 * text.
 */
#include "common/files/walk_filters.hpp"

#include "common/files/folder_walk.hpp"
#include "common/text/text.hpp"
#include "common/text/utf8.hpp"

#include <system_error>

namespace qm {
namespace {

namespace fs = std::filesystem;

// Calls `keep` for each entry of the walk of `start` that is not an error.
template <typename Keep>
void for_each_entry(const fs::path& start, Keep keep) {
  walk_folder(start, [&](const WalkItem& item) {
    if (const auto* entry = std::get_if<WalkEntry>(&item)) keep(*entry);
    return true;
  });
}

}  // namespace

std::vector<fs::path> find_toc_addon_folders(const fs::path& start) {
  std::vector<fs::path> found;
  for_each_entry(start, [&](const WalkEntry& entry) {
    if (entry.kind != EntryKind::folder) return;
    const std::string name = entry.path.filename().string();
    if (name.empty() || !is_valid_utf8(name)) return;
    std::error_code ignored;
    // For a folder named Foo this looks for Foo/Foo.toc, with the extension in lower case.
    const fs::file_status toc = fs::status(entry.path / (name + ".toc"), ignored);
    if (fs::exists(toc) && !fs::is_directory(toc)) found.push_back(entry.path);
  });
  return found;
}

std::vector<fs::path> collect_icon_files(const fs::path& start, std::string_view include_pattern) {
  std::vector<fs::path> found;
  for_each_entry(start, [&](const WalkEntry& entry) {
    if (entry.kind == EntryKind::file && matches_include_pattern(include_pattern, entry.path))
      found.push_back(entry.path);
  });
  return found;
}

std::optional<fs::path> shallowest_toc_folder(const fs::path& start) {
  std::optional<fs::path> best;
  for_each_entry(start, [&](const WalkEntry& entry) {
    if (entry.kind != EntryKind::file) return;
    const std::string extension = entry.path.extension().string();
    if (!is_valid_utf8(extension) || ascii_lower(extension) != ".toc") return;
    const fs::path folder = entry.path.parent_path();
    // This compares text length, not depth: /x/a/b (6) beats /x/longer (9). The strict less-than
    // keeps the earlier folder on a tie.
    if (!best || folder.native().size() < best->native().size()) best = folder;
  });
  return best;
}

bool matches_include_pattern(std::string_view pattern, const fs::path& path) {
  if (pattern == "*") return true;
  std::string name = path.filename().string();
  if (!is_valid_utf8(name)) name.clear();
  // The pattern "*.tga" leaves the suffix ".tga", which Icon.tga ends in and Icon.TGA does not.
  if (pattern.starts_with('*')) return std::string_view(name).ends_with(pattern.substr(1));
  return ascii_lower(name) == ascii_lower(pattern);
}

}  // namespace qm
