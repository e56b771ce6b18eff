#pragma once
// The backup set: nothing in the game folder is replaced or removed before a copy of it lies in
// Backups/{stamp}/{sanitized package id}/, listed in that folder's "backup.json".
#include "common/backup_index.hpp"
#include "model/managed_package.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::install {

// The backup set's folder: "Backups" in the application data folder.
std::filesystem::path backups_dir();

// "%Y%m%d-%H%M%S-%3f" in local time, "-", and a process-wide counter as four lower-case
// hexadecimal digits (its lowest 16 bits), so two stamps of one millisecond still differ.
std::string backup_timestamp();

// Copies the file at `path`, when one is there, into the operation's folder and appends a "file"
// record. A path already backed up in `records` is not copied again, so the copy keeps what was
// there before the operation. The system's error text on failure.
std::optional<std::string> backup_existing_file(const std::filesystem::path& path, std::string_view stamp,
                                                std::string_view package_id, std::vector<BackupRecord>& records);

// The same for a folder tree, with a "directory" record.
std::optional<std::string> backup_existing_folder(const std::filesystem::path& path, std::string_view stamp,
                                                  std::string_view package_id, std::vector<BackupRecord>& records);

// Writes "backup.json" (two-space indentation) with the package's id and name and the records.
std::optional<std::string> write_backup_index(std::string_view stamp, const ManagedPackage& package,
                                              const std::vector<BackupRecord>& records);

}  // namespace qm::install
