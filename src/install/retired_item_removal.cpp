/*
 * Deletes what a retired item's install targets point to in the game folder, with a backup of each
 * entry first. cleanup_retired_package gets the candidate paths target by target, passes them to
 * remove_candidate and writes the backup index at the end. One Removal goes through the whole run,
 * so its backups share a stamp and its records end up in one index.
 */
#include "install/retired_item_removal.hpp"

#include "common/case_insensitive_path.hpp"
#include "common/os_error.hpp"
#include "common/text.hpp"
#include "install/install_backups.hpp"
#include "install/install_target_paths.hpp"
#include "install/lexical_path.hpp"
#include "model/managed_package.hpp"

#include <system_error>
#include <vector>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

struct Removal {
  const RetiredItem& item;
  std::string stamp;
  std::vector<BackupRecord> records;
  // Counts deleted entries. The records are filled by the backup calls, so the two are kept apart:
  // this one tells whether anything was found, the records give the backup count.
  std::size_t removed = 0;
};

// Whether the entry, once links are resolved, still lies inside the retail folder (and is not
// the folder itself).
bool resolves_inside(const fs::path& path, const fs::path& retail_folder) {
  std::error_code error;
  // Both sides are resolved. If the retail folder is itself reached through a link, a resolved
  // entry would not lie under its unresolved name. fs::canonical needs an existing path, so a
  // missing one gives false.
  const fs::path canonical_retail = fs::canonical(retail_folder, error);
  if (error) return false;
  const fs::path canonical_path = fs::canonical(path, error);
  if (error) return false;
  return canonical_path != canonical_retail && lies_within_lexically(canonical_path, canonical_retail);
}

// Backs up and deletes one candidate; nothing when it was done or passed over, else the failure.
std::optional<std::string> remove_candidate(Removal& removal, const fs::path& candidate, const fs::path& retail_folder) {
  const fs::path path = resolve_ignoring_case(candidate);
  std::error_code error;
  // fs::status follows links, so a link to a folder takes the folder branch below.
  const fs::file_status status = fs::status(path, error);
  // An entry that is missing, cannot be examined or resolves to a place outside is passed over
  // without an error and without being counted.
  if (error || !fs::exists(status) || !resolves_inside(path, retail_folder)) return std::nullopt;
  std::optional<std::string> backup_failure;
  if (fs::is_directory(status)) {
    backup_failure = backup_existing_folder(path, removal.stamp, removal.item.id, removal.records);
  } else if (fs::is_regular_file(status)) {
    backup_failure = backup_existing_file(path, removal.stamp, removal.item.id, removal.records);
  } else {
    // Neither a folder nor a regular file: there is no backup for it, so it is left where it is.
    return std::nullopt;
  }
  // A failed backup ends here, with the entry still in place; deletion must not move ahead of this
  // line.
  if (backup_failure) return backup_failure;
  // A link is removed as the link; what it points to stays.
  fs::remove_all(path, error);
  if (error) return os_error_text(error);
  ++removal.removed;
  return std::nullopt;
}

}  // namespace

OperationResult cleanup_retired_package(const RetiredItem& item, const fs::path& retail_folder) {
  // Trimmed and lowered first, so " Preset" is refused like "preset". The refusal comes before the
  // disk is touched.
  const std::string kind = ascii_lower(trim(item.kind));
  if (kind == "config" || kind == "preset" || kind == "weakaura")
    return operation_failure(item.name + " cannot be removed by the desktop cleanup action.");

  // write_backup_index takes a ManagedPackage, so the retired item is presented as one. Four
  // fields come from the item and the rest keep their defaults.
  ManagedPackage package = default_managed_package();
  package.id = item.id;
  package.name = item.name;
  package.kind = item.kind;
  package.install_targets = item.install_targets;

  Removal removal{item, backup_timestamp(), {}, 0};
  for (const InstallTarget& target : item.install_targets) {
    const CandidatePaths candidates = install_target_paths(target, retail_folder, item.id);
    // A target without candidate paths, or with an imprecise list, is refused before any of its
    // own candidates is touched.
    if (candidates.paths.empty())
      return operation_failure(item.name +
                               " cleanup is blocked because retired metadata does not describe precise removable targets.");
    if (!candidates.precise)
      return operation_failure(
          item.name + " cleanup is blocked because retired multi-folder metadata does not enumerate every addon folder.");
    for (const fs::path& candidate : candidates.paths)
      if (auto failure = remove_candidate(removal, candidate, retail_folder))
        return operation_failure(item.name + " cleanup failed: " + *failure);
  }
  // Reached with zero when each candidate was passed over, so nothing was deleted and no index is
  // written.
  if (removal.removed == 0) return operation_failure(item.name + " was not found on disk.");
  // The entries are already gone at this point, which is why the text speaks of a removal although
  // the answer is a failure.
  if (auto failure = write_backup_index(removal.stamp, package, removal.records))
    return operation_failure(item.name + " was removed, but backup index failed: " + *failure);
  return {true, "Removed " + item.name + ". A backup was created before cleanup.", removal.records.size()};
}

}  // namespace qm::install
