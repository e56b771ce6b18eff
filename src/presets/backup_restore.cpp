#include "presets/backup_restore.hpp"

#include "base/maybe_failure.hpp"
#include "common/app_data_dir.hpp"
#include "common/files/aside_path.hpp"
#include "common/files/case_insensitive_path.hpp"
#include "common/files/lexical_path.hpp"
#include "common/os_error.hpp"
#include "presets/acceptance_state.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace qm::presets {
namespace {

bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  return path.is_absolute() && lies_within_lexically(path, folder) &&
         normalize_path_lexically(path) != normalize_path_lexically(folder);
}

// Where a recorded file goes back: the names its folders list. An earlier version recorded its own
// spelling ("WTF/Account") on drives where any spelling opens.
std::filesystem::path restored_path(const std::string& original_path) { return resolve_ignoring_case(original_path); }

MaybeFailure original_outside(const PresetBackup& backup, const std::string& original_path,
                              const std::filesystem::path& wtf) {
  if (lies_inside(restored_path(original_path), wtf)) return std::nullopt;
  return Failure{"Backup " + backup.id + " was not restored: " + original_path +
                 " lies outside the game folder's WTF folder."};
}

// Why the backup's records may not be followed; nothing when every path is where the app puts it.
MaybeFailure misplaced_path(const PresetBackup& backup, const std::optional<std::filesystem::path>& retail_folder) {
  if (backup.files.empty() && backup.absent_files.empty()) return std::nullopt;
  if (!retail_folder || retail_folder->empty()) return Failure{"WoW retail path is not configured."};
  const std::filesystem::path copies = app_data_dir() / "Backups/saved-variables";
  const std::filesystem::path wtf = resolve_ignoring_case(*retail_folder / "WTF");
  for (const BackupFile& file : backup.files) {
    if (!lies_inside(file.backup_path, copies)) {
      return Failure{"Backup " + backup.id + " was not restored: its copy " + file.backup_path +
                     " lies outside the backups folder."};
    }
    if (auto refusal = original_outside(backup, file.original_path, wtf)) return refusal;
  }
  for (const AbsentFile& file : backup.absent_files) {
    if (auto refusal = original_outside(backup, file.original_path, wtf)) return refusal;
  }
  return std::nullopt;
}

// Takes away a file the acceptance created where there was none, keeping it beside its place
// under a name the game does not load, so reminders added in game since are not lost. Whether
// the account is back to no file: a link or folder there is the player's and stays.
Result<bool> take_away_created_file(const std::filesystem::path& original) {
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::symlink_status(original, error).type();
  if (type == std::filesystem::file_type::not_found) return true;
  if (type != std::filesystem::file_type::regular) return false;
  std::filesystem::rename(original, unused_aside_path(original, "before-restore"), error);
  if (error) return Failure{os_error_text(error)};
  return true;
}

}  // namespace

Result<std::uint64_t> restore_preset_backup(std::string_view backup_id,
                                            const std::optional<std::filesystem::path>& retail_folder) {
  const AcceptanceState state = load_presets_state();
  const auto backup = std::find_if(state.backups.begin(), state.backups.end(),
                                   [&](const PresetBackup& each) { return each.id == backup_id; });
  if (backup == state.backups.end()) return Failure{"backup " + std::string(backup_id) + " not found"};
  if (auto refusal = misplaced_path(*backup, retail_folder)) return Failure{std::move(*refusal)};
  std::uint64_t restored = 0;
  for (const BackupFile& file : backup->files) {
    std::error_code error;
    if (!std::filesystem::exists(file.backup_path, error)) continue;
    QM_TRY(put_back_copy(file.backup_path, restored_path(file.original_path)));
    ++restored;
  }
  for (const AbsentFile& file : backup->absent_files) {
    if (QM_TRY(take_away_created_file(restored_path(file.original_path)))) ++restored;
  }
  return restored;
}

}  // namespace qm::presets
