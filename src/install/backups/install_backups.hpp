#pragma once
// The backup set: nothing in the game folder is replaced or removed before a copy of it lies in
// Backups/{stamp}/{sanitized package id}/, listed in that folder's "backup.json".
#include "base/maybe_failure.hpp"
#include "common/opener.hpp"
#include "install/backups/backup_index.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::install {

inline constexpr std::string_view kIndexFileName = "backup.json";
// Beside the index while its operation is being restored; gone once the restore is whole.
inline constexpr std::string_view kRestoreJournalName = "rollback.json";

// The backup set's folder: "Backups" in the application data folder.
std::filesystem::path backups_dir();

// Opens the backup set's folder with the desktop's opener, made first when it is not there yet.
MaybeFailure open_backups_dir(Opener& opener);

// "%Y%m%d-%H%M%S-%3f" in local time, "-", and a process-wide counter as four lower-case
// hexadecimal digits (its lowest 16 bits), so two stamps of one millisecond still differ; never
// the name of a folder the backup set already holds.
std::string backup_timestamp();

// Backups/{stamp}/{sanitized package id}: where one operation keeps its copies and its index.
std::filesystem::path operation_folder(std::string_view stamp, std::string_view package_id);

// Where the copy of `original` goes in the operation folder: named by its last component, or in a
// numbered sub-folder when that name is taken on disk or in `taken` (two entries with one name,
// or a name the operation's own files use), so every record keeps its own copy. The path is added to `taken`.
std::filesystem::path backup_copy_path(const std::filesystem::path& original, const std::filesystem::path& folder,
                                       std::vector<std::filesystem::path>& taken);

// Writes `index` (two-space indentation) to {folder}/{file name}, flushed and renamed into place.
MaybeFailure write_operation_index(const std::filesystem::path& folder, std::string_view file_name,
                                   const BackupIndex& index);

// The index written in `file`; nothing when it cannot be read or holds no `BackupIndex`.
std::optional<BackupIndex> read_operation_index(const std::filesystem::path& file);

}  // namespace qm::install
