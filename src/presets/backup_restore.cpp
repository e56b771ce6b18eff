#include "presets/backup_restore.hpp"

#include "base/maybe_failure.hpp"
#include "common/app_data_dir.hpp"
#include "common/files/case_insensitive_path.hpp"
#include "common/files/lexical_path.hpp"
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
std::filesystem::path restored_path(const BackupFile& file) { return resolve_ignoring_case(file.original_path); }

// Why the backup's records may not be followed; nothing when every path is where the app puts it.
MaybeFailure misplaced_path(const PresetBackup& backup, const std::optional<std::filesystem::path>& retail_folder) {
  if (backup.files.empty()) return std::nullopt;
  if (!retail_folder || retail_folder->empty()) return Failure{"WoW retail path is not configured."};
  const std::filesystem::path copies = app_data_dir() / "Backups/saved-variables";
  const std::filesystem::path wtf = resolve_ignoring_case(*retail_folder / "WTF");
  for (const BackupFile& file : backup.files) {
    if (!lies_inside(file.backup_path, copies)) {
      return Failure{"Backup " + backup.id + " was not restored: its copy " + file.backup_path +
                     " lies outside the backups folder."};
    }
    if (!lies_inside(restored_path(file), wtf)) {
      return Failure{"Backup " + backup.id + " was not restored: " + file.original_path +
                     " lies outside the game folder's WTF folder."};
    }
  }
  return std::nullopt;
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
    QM_TRY(put_back_copy(file.backup_path, restored_path(file)));
    ++restored;
  }
  return restored;
}

}  // namespace qm::presets
