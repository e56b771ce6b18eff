/*
 * Picks a folder for the sample manifest and hands the joined path back as text.
 */
#include "manifest/sample_manifest.hpp"

#include "common/files/path_helpers.hpp"
#include "common/os_error.hpp"

#include <system_error>

namespace qm::manifest {

Result<std::string> sample_manifest_path(const std::filesystem::path& resource_dir) {
  constexpr const char* kFileName = "manifest.sample.json";
  if (!resource_dir.empty()) return path_text(resource_dir / kFileName);
  std::error_code error;
  // The error_code overload reports failure through `error` rather than throwing, so it becomes a
  // Failure.
  const std::filesystem::path current = std::filesystem::current_path(error);
  if (error) return Failure{os_error_text(error)};
  return path_text(current / "resources" / kFileName);
}

}  // namespace qm::manifest
