#include "common/files/case_insensitive_path.hpp"

#include "common/text/text.hpp"

namespace qm {

namespace fs = std::filesystem;

std::optional<fs::path> find_entry_ignoring_case(const fs::path& folder, std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::error_code error;
  fs::path exact = folder / fs::path(name);
  if (fs::exists(fs::symlink_status(exact, error))) return exact;
  fs::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) return std::nullopt;
    const std::string entry_name = it->path().filename().string();
    if (equals_ignoring_ascii_case(entry_name, name)) return it->path();
  }
  return std::nullopt;
}

fs::path resolve_ignoring_case(const fs::path& base, const fs::path& relative) {
  fs::path cleaned;
  for (const fs::path& component : relative)
    if (!component.empty() && component != ".") cleaned /= component;
  if (cleaned.empty()) return base;
  // Most paths are spelled as on disk: one look-up settles them.
  std::error_code error;
  if (!base.empty() && fs::exists(fs::symlink_status(base / cleaned, error))) return base / cleaned;

  fs::path result = base;
  bool matching = true;
  for (const fs::path& component : cleaned) {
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
