#include "install/cleanup/retired_item_removal.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/files/lexical_path.hpp"
#include "common/text/isolated_text.hpp"
#include "common/text/text.hpp"
#include "install/backups/install_backups.hpp"
#include "install/cleanup/install_target_paths.hpp"
#include "install/transaction/game_folder_change.hpp"
#include "model/managed_package.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// Whether the entry, once links are resolved, still lies inside the retail folder (and is not
// the folder itself).
bool resolves_inside(const fs::path& path, const fs::path& retail_folder) {
  std::error_code error;
  const fs::path canonical_retail = fs::canonical(retail_folder, error);
  if (error) return false;
  const fs::path canonical_path = fs::canonical(path, error);
  if (error) return false;
  return canonical_path != canonical_retail && lies_within_lexically(canonical_path, canonical_retail);
}

// The removal of one candidate when there is something to remove: a folder or a file inside the
// retail folder. A link is removed as the link; what it points to stays.
std::optional<EntryChange> removal_of(const fs::path& candidate, const fs::path& retail_folder) {
  const fs::path path = resolve_ignoring_case(candidate);
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status) || !resolves_inside(path, retail_folder)) return std::nullopt;
  if (!fs::is_directory(status) && !fs::is_regular_file(status)) return std::nullopt;
  return EntryChange{path, fs::is_directory(status), {}, false, false};
}

}  // namespace

OperationResult cleanup_retired_package(const RetiredItem& item,
                                        const std::optional<wow_path::GameFolder>& game_folder) {
  const std::string kind = ascii_lower(trim(item.kind));
  if (kind == "config" || kind == "preset" || kind == "weakaura")
    return operation_failure(isolated(item.name) + " cannot be removed by the desktop cleanup action.");

  ManagedPackage package = default_managed_package();
  package.id = item.id;
  package.name = item.name;
  package.kind = item.kind;
  package.install_targets = item.install_targets;

  // Every target is checked before anything is removed, so a blocked target never leaves the
  // earlier ones deleted. The metadata is judged even without a game folder.
  const fs::path retail_folder = game_folder ? game_folder->path() : fs::path();
  std::vector<EntryChange> removals;
  for (const InstallTarget& target : item.install_targets) {
    const CandidatePaths candidates = install_target_paths(target, retail_folder, item.id);
    if (candidates.paths.empty())
      return operation_failure(
          isolated(item.name) +
          " cleanup is blocked because retired metadata does not describe precise removable targets.");
    if (!candidates.precise)
      return operation_failure(
          isolated(item.name) +
          " cleanup is blocked because retired multi-folder metadata does not enumerate every addon folder.");
    if (!game_folder) continue;
    for (const fs::path& candidate : candidates.paths)
      if (auto removal = removal_of(candidate, retail_folder)) add_entry_change(removals, std::move(*removal));
  }
  // An entry inside another one that goes goes with it.
  std::vector<EntryChange> outermost;
  for (const EntryChange& inner : removals)
    if (std::none_of(removals.begin(), removals.end(), [&](const EntryChange& outer) {
          return &outer != &inner && lies_within_lexically(inner.path, outer.path);
        }))
      outermost.push_back(inner);
  if (outermost.empty()) return operation_failure(isolated(item.name) + " was not found on disk.");

  const GameFolderOperation operation{operation_folder(backup_timestamp(), package.id), std::string(kIndexFileName),
                                      package.id, package.name, OldEntries::back_up};
  const ChangeOutcome changed = change_game_folder(operation, outermost);
  if (changed.failure && changed.swapped_whole)
    return operation_failure(isolated(item.name) + " was removed, but backup index failed: " + *changed.failure);
  if (changed.failure) return operation_failure(isolated(item.name) + " cleanup failed: " + *changed.failure);
  return {true, "Removed " + isolated(item.name) + ". A backup was created before cleanup.", changed.records.size()};
}

}  // namespace qm::install
