/*
 * Turns the index files of the backup set into list entries. The folder walk supplies the paths,
 * each file is decoded, and the folders above it give the install id and the date. A file that
 * fails at any stage is dropped without an error, so one damaged index does not hide the other
 * backups.
 */
#include "install/backups/backup_entries.hpp"

#include "common/files/path_helpers.hpp"
#include "common/files/whole_file.hpp"
#include "common/text/text.hpp"
#include "common/time/local_time.hpp"
#include "common/time/rfc3339.hpp"
#include "install/backups/backup_folders.hpp"

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// The stamp part of an install id: the whole "date-time", or "date-time-millis" of
// "date-time-millis-counter"; nothing for any other shape.
std::optional<std::string> stamp_of_install_id(std::string_view install_id) {
  const auto pieces = split(install_id, '-');
  // Only the lengths are tested: "20240131-235959" splits into 8 and 6 characters and passes
  // whole. Whether they form a real date is left to the parser.
  if (pieces.size() == 2 && pieces[0].size() == 8 && pieces[1].size() == 6) return std::string(install_id);
  // "20240131-235959-123-0a1f" is cut to its first 19 characters, since the counter is no part of
  // the time.
  if (pieces.size() == 4 && pieces[0].size() == 8 && pieces[1].size() == 6 && pieces[2].size() == 3)
    return std::string(install_id.substr(0, 8 + 1 + 6 + 1 + 3));
  return std::nullopt;
}

}  // namespace

std::optional<SystemNanos> backup_made_at(const fs::path& index_file) {
  const std::string install_id = path_text(index_file.parent_path().parent_path().filename());
  if (const auto stamp = stamp_of_install_id(install_id))
    if (const auto instant = parse_local_folder_stamp(*stamp)) return instant;
  std::error_code error;
  const auto modified = fs::last_write_time(index_file, error);
  if (error) return std::nullopt;
  // The file clock may count from another epoch, so the time is converted to the system clock that
  // the stamps use.
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::file_clock::to_sys(modified));
}

std::optional<BackupListEntry> read_backup_list_entry(const WalkEntry& index_file) {
  const auto text = read_utf8_file(index_file.path);
  if (!text) return std::nullopt;
  auto index = json::decode<BackupIndex>(*text);
  if (!index) return std::nullopt;

  const fs::path backup_folder = index_file.path.parent_path();
  const fs::path install_folder = backup_folder.parent_path();
  // The parent of a root folder is that root itself, which the equality test catches.
  if (backup_folder.empty() || install_folder.empty() || install_folder == backup_folder ||
      !install_folder.has_filename())
    return std::nullopt;

  BackupListEntry entry;
  entry.install_id = path_text(install_folder.filename());
  entry.package_id = std::move(index->package_id);
  entry.package_name = std::move(index->package_name);
  entry.record_count = index->records.size();
  entry.path = path_text(backup_folder);
  const auto made_at = backup_made_at(index_file.path);
  // An entry that cannot be dated takes the present time and so sorts among the newest.
  entry.created_at = made_at ? format_rfc3339_local(*made_at) : now_rfc3339();
  return entry;
}

std::vector<BackupListEntry> collect_backup_list_entries(const fs::path& backups_folder) {
  std::vector<BackupListEntry> entries;
  for (auto& path : find_backup_index_files(backups_folder))
    if (auto listed = read_backup_list_entry(WalkEntry{std::move(path), 0, EntryKind::file}))
      entries.push_back(std::move(*listed));
  return entries;
}

}  // namespace qm::install
