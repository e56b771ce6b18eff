/*
 * Derives the install prefix from the running executable's own path by checking the names of the
 * folders above it.
 */
#include "platform/install_location.hpp"

namespace qm::platform {

std::optional<std::filesystem::path> installed_prefix() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  // For /usr/lib/quillmarrow/a/quillmarrow this is /usr/lib/quillmarrow, and the result is /usr.
  const std::filesystem::path apps = executable.parent_path().parent_path();
  if (apps.filename() != "quillmarrow" || apps.parent_path().filename() != "lib") return std::nullopt;
  if (!std::filesystem::is_symlink(apps / "current", error)) return std::nullopt;
  return apps.parent_path().parent_path();
}

}  // namespace qm::platform
