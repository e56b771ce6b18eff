#pragma once
// Listing the package backups: each "backup.json" found in a walk of the backups folder becomes
// one entry, dated by its install folder's stamp or, failing that, by the index file itself.
#include "common/files/folder_walk.hpp"
#include "common/time/local_time.hpp"
#include "install/backups/backup_index.hpp"

#include <filesystem>
#include <optional>
#include <vector>

namespace qm::install {

// When the backup of `index_file` (Backups/{install id}/{package folder}/backup.json) was made:
// the instant its install folder's stamp ("%Y%m%d-%H%M%S", or "%Y%m%d-%H%M%S-%3f" followed by
// "-" and a counter) names, when it names exactly one; else the index file's modification time
// (a stamp of the hour repeated when the clocks go back names two); nothing when neither is known.
std::optional<SystemNanos> backup_made_at(const std::filesystem::path& index_file);

// The entry of one index file; nothing when it cannot be read as UTF-8, does not parse as a
// `BackupIndex`, or has no install folder above its package folder. `createdAt` is
// `backup_made_at` with the local offset of that instant, else now.
std::optional<BackupListEntry> read_backup_list_entry(const WalkEntry& index_file);

// Every readable index below `backups_folder` ("backup.json" in any ASCII case, links left out),
// in walk order.
std::vector<BackupListEntry> collect_backup_list_entries(const std::filesystem::path& backups_folder);

}  // namespace qm::install
