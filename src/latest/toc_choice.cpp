/*
 * Narrows a repository listing down to the .toc file that best fits an add-on folder.
 * toc_blob_paths collects the candidates, and pick_toc_path tries ever looser rules on them.
 */
#include "latest/toc_choice.hpp"

#include "common/text/text.hpp"

#include <algorithm>

namespace qm::latest {
namespace {

std::string_view last_piece(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> toc_blob_paths(const install::GitHubTree& tree) {
  std::vector<std::string> paths;
  if (!tree.tree.value) return paths;
  for (const install::When<install::GitHubTreeEntry>& entry : *tree.tree.value) {
    if (!entry.value) continue;
    const auto& path = entry.value->path.value;
    // An absent type compares unequal to "blob", so such an entry is left out. Lower-casing serves
    // the test alone; the path is kept as spelled, ready for use in an address.
    if (entry.value->type.value == "blob" && path && unicode_lower(*path).ends_with(".toc")) paths.push_back(*path);
  }
  return paths;
}

std::optional<std::string> pick_toc_path(const std::vector<std::string>& candidates, std::string_view folder,
                                         std::string_view toc_name) {
  if (candidates.empty()) return std::nullopt;
  // Compared with the whole path: for folder Foo, Foo/Foo.toc matches here, while src/Foo/Foo.toc
  // is left to the second pass.
  const std::string expected = std::string(folder) + "/" + std::string(toc_name);
  for (const std::string& candidate : candidates) {
    if (equals_ignoring_ascii_case(candidate, expected)) return candidate;
  }
  for (const std::string& candidate : candidates) {
    if (equals_ignoring_ascii_case(last_piece(candidate), toc_name)) return candidate;
  }
  const auto depth = [](const std::string& path) { return std::count(path.begin(), path.end(), '/'); };
  // The list is not empty here, so the iterator can be dereferenced. Among equal depths
  // min_element gives the first.
  return *std::min_element(candidates.begin(), candidates.end(),
                           [&](const std::string& a, const std::string& b) { return depth(a) < depth(b); });
}

}  // namespace qm::latest
