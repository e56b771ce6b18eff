#pragma once
// The indexed operations of the backup set, for the backups list.
#include "install/backups/backup_index.hpp"

#include <vector>

namespace qm::install {

// Every readable "backup.json" of the backup set, newest first, then by package name ignoring
// case; empty (and nothing created) when there is no backup set.
std::vector<BackupListEntry> list_backups();

}  // namespace qm::install
