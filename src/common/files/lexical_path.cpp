/*
 * Normalises paths component by component without resolving links, and builds the containment test
 * on that: both paths are made absolute, normalised, then compared from the root down.
 */
#include "common/files/lexical_path.hpp"

#include <system_error>
#include <vector>

namespace qm {

namespace fs = std::filesystem;

fs::path normalize_path_lexically(const fs::path& path) {
  std::vector<fs::path> parts;
  for (const fs::path& component : path.relative_path()) {
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      // With nothing left to take back, ".." is dropped: "/a/../../b" pushes "a", pops it, ignores
      // the second ".." and gives "/b".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(component);
  }
  fs::path result = path.root_path();
  for (const auto& part : parts) result /= part;
  return result;
}

bool lies_within_lexically(const fs::path& path, const fs::path& root) {
  // Made absolute first, so a ".." can never be dropped at the front of a relative path.
  std::error_code error;
  const fs::path absolute_path = fs::absolute(path, error);
  const fs::path absolute_root = fs::absolute(root, error);
  if (error) return false;
  const fs::path normal_path = normalize_path_lexically(absolute_path);
  const fs::path normal_root = normalize_path_lexically(absolute_root);
  auto path_it = normal_path.begin();
  // Whole components are compared, so "/game/AddOnsOld" is not inside "/game/AddOns", though its
  // text starts the same.
  for (const fs::path& component : normal_root) {
    if (path_it == normal_path.end() || *path_it != component) return false;
    ++path_it;
  }
  return true;
}

}  // namespace qm
