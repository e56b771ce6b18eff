#include "presets/backup_restore.hpp"

#include "common/os_error.hpp"
#include "presets/acceptance_state.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace qm::presets {

Result<std::uint64_t> restore_preset_backup(std::string_view backup_id) {
  const AcceptanceState state = load_presets_state();
  const auto backup = std::find_if(state.backups.begin(), state.backups.end(),
                                   [&](const PresetBackup& each) { return each.id == backup_id; });
  if (backup == state.backups.end()) return Failure{"backup " + std::string(backup_id) + " not found"};
  std::uint64_t restored = 0;
  for (const BackupFile& file : backup->files) {
    const std::filesystem::path copy(file.backup_path);
    const std::filesystem::path original(file.original_path);
    std::error_code error;
    if (!std::filesystem::exists(copy, error)) continue;
    if (original.has_parent_path()) {
      std::filesystem::create_directories(original.parent_path(), error);
      if (error) return Failure{os_error_text(error)};
    }
    std::filesystem::copy_file(copy, original, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return Failure{os_error_text(error)};
    ++restored;
  }
  return restored;
}

}  // namespace qm::presets
