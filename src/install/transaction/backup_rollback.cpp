#include "install/transaction/backup_rollback.hpp"

#include "base/maybe_failure.hpp"
#include "common/files/lexical_path.hpp"
#include "common/files/path_helpers.hpp"
#include "common/os_error.hpp"
#include "common/outside_names.hpp"
#include "common/text/text.hpp"
#include "install/backups/backup_entries.hpp"
#include "install/backups/backup_folders.hpp"
#include "install/backups/backup_index.hpp"
#include "install/backups/install_backups.hpp"
#include "install/game_folder_links.hpp"
#include "install/transaction/game_folder_change.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <tuple>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// The index of the backup made last, by the instant it was made (a local-time stamp of the hour
// repeated when the clocks go back sorts before the earlier hour's), then by its path.
std::optional<fs::path> latest_index_file() {
  std::vector<fs::path> files = find_backup_index_files(backups_dir());
  if (files.empty()) return std::nullopt;
  std::vector<std::tuple<SystemNanos, std::string, fs::path>> keyed;
  keyed.reserve(files.size());
  for (auto& file : files)
    keyed.emplace_back(backup_made_at(file).value_or(SystemNanos::min()), unicode_lower(path_text(file)),
                       std::move(file));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  return std::get<2>(keyed.back());
}

// A recorded entry of the game folder as the player laid it out, judged on the path as recorded:
// absolute, no control character and no ".", ".." or empty component, below the game folder
// component by component, and reached through no link but those of the game's own folders (an
// AddOns folder shared by a link). The entry itself may be a link: it is replaced as the link.
bool names_game_folder_entry(const std::string& recorded, const fs::path& retail_folder) {
  const fs::path path(recorded);
  if (holds_control_character(recorded) || !path.is_absolute()) return false;
  for (const fs::path& component : path.relative_path())
    if (component.empty() || component == "." || component == "..") return false;
  return normalize_path_lexically(path) != normalize_path_lexically(retail_folder) &&
         lies_within_lexically(path, retail_folder) && reached_through_game_folders(retail_folder, path.parent_path());
}

// Inside the backup set (never the set itself) by its text, and still once the links of the part
// of it that exists are resolved: the set is the app's own, wherever its folder lies.
bool lies_in_backup_set(const std::string& recorded) {
  const fs::path path(recorded);
  const fs::path root = backups_dir();
  const fs::path normal = normalize_path_lexically(path);
  if (holds_control_character(recorded) || !path.is_absolute() || normal == normalize_path_lexically(root) ||
      !lies_within_lexically(normal, root))
    return false;
  std::error_code error;
  const fs::path real_root = fs::canonical(root, error);
  if (error) return false;
  const fs::path real_parent = fs::weakly_canonical(normal.parent_path(), error);
  return !error && lies_within_lexically(real_parent, real_root);
}

// Why a record may not be restored, checked for every record before anything is changed: a
// hand-edited index must not make the app write outside the game folder, behind a link the
// player made, or read outside the backup set, and a copy that is gone must not cost the entry
// it would replace.
MaybeFailure refusal_of(const BackupRecord& record, const fs::path& retail_folder) {
  if (!names_game_folder_entry(record.original_path, retail_folder))
    return Failure{"the backup record names " + shown_outside_text(record.original_path) +
                   ", which lies outside the game folder."};
  if (!lies_in_backup_set(record.backup_path))
    return Failure{"the backup record names " + shown_outside_text(record.backup_path) +
                   ", which lies outside the backup folder."};
  std::error_code error;
  const fs::file_status copy = fs::symlink_status(record.backup_path, error);
  if (error) return Failure{os_error_text(error)};
  if (record.kind == "directory" && !fs::is_directory(copy)) return Failure{os_error_text(ENOTDIR)};
  if (record.kind != "directory" && fs::is_directory(copy)) return Failure{os_error_text(EISDIR)};
  return std::nullopt;
}

}  // namespace

OperationResult rollback_latest_in(const fs::path& retail_folder) {
  std::error_code error;
  if (!fs::is_directory(backups_dir(), error)) return operation_failure("No backups were found.");
  const auto index_file = latest_index_file();
  if (!index_file) return operation_failure("No rollback index was found.");
  const auto index = read_operation_index(*index_file);
  if (!index || index->records.empty()) return operation_failure("Latest rollback index is empty.");
  if (index->under_way())
    return operation_failure("Rollback failed: the latest change to " + index->package_name + " has not finished.");
  std::vector<EntryChange> restores;
  for (const BackupRecord& record : index->records) {
    if (auto refusal = refusal_of(record, retail_folder)) return operation_failure("Rollback failed: " + *refusal);
    add_entry_change(
        restores,
        {fs::path(record.original_path), record.kind == "directory", {fs::path(record.backup_path)}, false, false});
  }
  const GameFolderOperation operation{index_file->parent_path(), std::string(kRestoreJournalName), index->package_id,
                                      index->package_name, OldEntries::discard};
  if (auto failure = change_game_folder(operation, restores).failure)
    return operation_failure("Rollback failed: " + *failure);
  return {true, "Rolled back " + index->package_name + ".", index->records.size()};
}

OperationResult rollback_latest(const std::optional<wow_path::GameFolder>& game_folder) {
  if (!game_folder) return operation_failure("Select a valid WoW _retail_ folder before rolling back.");
  return rollback_latest_in(game_folder->path());
}

}  // namespace qm::install
