#pragma once
// Where the sample manifest shipped with the application lies.
#include "base/result.hpp"

#include <filesystem>
#include <string>

namespace qm::manifest {

// "manifest.sample.json" in the resource folder beside the executable. Without one (an empty
// `resource_dir`), the copy in "resources" below the current folder, as in a run from the source
// tree. The file itself is not opened; only an unreadable current folder fails.
Result<std::string> sample_manifest_path(const std::filesystem::path& resource_dir);

}  // namespace qm::manifest
