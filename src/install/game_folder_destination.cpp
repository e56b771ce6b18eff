/*
 * Checks a destination by its text first and only then matches it to the spelling on disk.
 * entry_inside builds on destination_inside and adds the refusal of the folder itself.
 */
#include "install/game_folder_destination.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/files/lexical_path.hpp"
#include "common/outside_names.hpp"

#include <system_error>

namespace qm::install {

namespace fs = std::filesystem;

std::optional<fs::path> destination_inside(const fs::path& folder, const fs::path& destination) {
  if (!lies_within_lexically(destination, folder)) return std::nullopt;
  std::error_code error;
  // Both paths take the same absolute, normalised form, as a relative path between an absolute and
  // a relative one would come out empty.
  const fs::path base = normalize_path_lexically(fs::absolute(folder, error));
  const fs::path target = normalize_path_lexically(fs::absolute(destination, error));
  if (error) return std::nullopt;
  const fs::path relative = target.lexically_relative(base);
  // A NUL would end the path early for the system, so the entry opened would be another one.
  for (const fs::path& component : relative)
    if (component != "." && outside_name_problem(component.native())) return std::nullopt;
  return resolve_ignoring_case(base, relative);
}

std::optional<fs::path> entry_inside(const fs::path& folder, const fs::path& destination) {
  auto resolved = destination_inside(folder, destination);
  std::error_code error;
  // destination_inside lets "." pass, so a destination that normalises to the folder itself has to
  // be caught here.
  if (resolved && *resolved == normalize_path_lexically(fs::absolute(folder, error))) return std::nullopt;
  return resolved;
}

}  // namespace qm::install
