#pragma once
// Listing the package backups: each "backup.json" found in a walk of the backups folder becomes
// one entry, dated by its install folder's stamp or, failing that, by the index file itself.
#include "common/files/folder_walk.hpp"
#include "install/backups/backup_index.hpp"

#include <filesystem>
#include <optional>
#include <vector>

namespace qm::install {

// The entry of one index file; nothing when it cannot be read as UTF-8, does not parse as a
// `BackupIndex`, or has no install folder above its package folder. `createdAt` is the install
// folder's stamp ("%Y%m%d-%H%M%S", or "%Y%m%d-%H%M%S-%3f" followed by "-" and a counter) when
// it names exactly one local instant, else the index file's modification time, else now; the
// first two with the local offset.
std::optional<BackupListEntry> read_backup_list_entry(const WalkEntry& index_file);

// Every readable index below `backups_folder` ("backup.json" in any ASCII case, links left out),
// in walk order.
std::vector<BackupListEntry> collect_backup_list_entries(const std::filesystem::path& backups_folder);

}  // namespace qm::install
