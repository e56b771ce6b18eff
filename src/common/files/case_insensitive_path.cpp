#include "common/files/case_insensitive_path.hpp"

#include "common/text/text.hpp"

namespace qm {

namespace fs = std::filesystem;

std::optional<fs::path> find_entry_ignoring_case(const fs::path& folder, std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::error_code error;
  // On a case-insensitive file system (exFAT, NTFS) any spelling opens, and some cache each
  // spelling apart: only the folder's own listing gives the name it holds.
  fs::directory_iterator it(folder, error);
  if (error) {
    // A folder that cannot be listed (only searchable) still opens the name as written.
    fs::path exact = folder / fs::path(name);
    if (fs::exists(fs::symlink_status(exact, error))) return exact;
    return std::nullopt;
  }
  std::optional<fs::path> folded;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) return folded;
    const std::string entry_name = it->path().filename().string();
    if (entry_name == name) return it->path();
    if (!folded && equals_ignoring_ascii_case(entry_name, name)) folded = it->path();
  }
  return folded;
}

fs::path resolve_ignoring_case(const fs::path& base, const fs::path& relative) {
  fs::path result = base;
  bool matching = true;
  for (const fs::path& component : relative) {
    if (component.empty() || component == ".") continue;
    const std::string name = component.string();
    if (!matching || name == ".." || component == component.root_path()) {
      result /= component;
      continue;
    }
    if (auto found = find_entry_ignoring_case(result.empty() ? fs::path(".") : result, name)) {
      result = result.empty() ? found->filename() : *found;
    } else {
      matching = false;
      result /= component;
    }
  }
  return result;
}

fs::path resolve_ignoring_case(const fs::path& path) {
  return resolve_ignoring_case(path.root_path(), path.relative_path());
}

}  // namespace qm
