#pragma once
// Choosing the .toc file of a repository tree that describes a package's add-on folder.
#include "install/sources/github_answers.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::latest {

// The paths of the "blob" entries of a git tree listing whose path ends in ".toc" (any case),
// in tree order; none when its `tree` is no array.
std::vector<std::string> toc_blob_paths(const install::GitHubTree& tree);

// "{folder}/{toc_name}", else a file named `toc_name` anywhere, else the shallowest .toc
// (fewest "/", tree order among equals); ASCII case ignored. Nothing without candidates.
std::optional<std::string> pick_toc_path(const std::vector<std::string>& candidates, std::string_view folder,
                                         std::string_view toc_name);

}  // namespace qm::latest
