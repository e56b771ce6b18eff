/*
 * Puts back the files and folders recorded in the newest backup index. rollback_latest_body finds
 * that index, decodes it and hands its records to restore in their stored order. The first failure
 * ends the run, and records restored before it stay restored.
 */
#include "install/backup_rollback.hpp"

#include "common/backup_index.hpp"
#include "common/os_error.hpp"
#include "common/path_helpers.hpp"
#include "common/text.hpp"
#include "common/tree_copy.hpp"
#include "common/walk_filters.hpp"
#include "install/install_backups.hpp"
#include "json/codec.hpp"
#include "wow_path/file_bytes.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// Stamp folders start with the date and time, so the path that sorts last is the latest one.
std::optional<fs::path> latest_index_file() {
  std::vector<fs::path> files = find_backup_index_files(backups_dir());
  if (files.empty()) return std::nullopt;
  std::vector<std::pair<std::string, fs::path>> keyed;
  keyed.reserve(files.size());
  // path_text reads the file before the pair's constructor moves from it. The key is lower-cased
  // so that letter case does not affect the order.
  for (auto& file : files) keyed.emplace_back(unicode_lower(path_text(file)), std::move(file));
  // Only the keys are compared, so paths with equal keys stay in the order they were found and the
  // last of them is taken.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return keyed.back().second;
}

// An unreadable file and one that does not decode both give nothing, which the caller reports just
// like an index without records.
std::optional<BackupIndex> read_index(const fs::path& file) {
  const auto text = wow_path::read_file_bytes(file);
  if (!text) return std::nullopt;
  auto index = json::decode<BackupIndex>(*text);
  if (!index) return std::nullopt;
  return std::move(*index);
}

std::optional<std::string> restore(const BackupRecord& record) {
  const fs::path original(record.original_path);
  const fs::path copy(record.backup_path);
  std::error_code error;
  // A record of any other kind is restored as a single file.
  if (record.kind == "directory") {
    // The folder is only replaced once its copy is known to be there, so a lost copy never
    // costs the folder too.
    const fs::file_status copied = fs::status(copy, error);
    if (error) return os_error_text(error);
    if (!fs::is_directory(copied)) return os_error_text(ENOTDIR);
    if (fs::is_directory(original, error)) {
      // Removed first so that files added since the backup do not remain among the restored ones.
      fs::remove_all(original, error);
      if (error) return os_error_text(error);
    }
    return copy_dir_recursive(copy, original);
  }
  // The file's folder may be gone since the backup, and copy_file does not create it.
  fs::create_directories(original.parent_path(), error);
  if (error) return os_error_text(error);
  fs::copy_file(copy, original, fs::copy_options::overwrite_existing, error);
  if (error) return os_error_text(error);
  return std::nullopt;
}

}  // namespace

OperationResult rollback_latest_body() {
  std::error_code error;
  if (!fs::is_directory(backups_dir(), error)) return operation_failure("No backups were found.");
  const auto index_file = latest_index_file();
  if (!index_file) return operation_failure("No rollback index was found.");
  const auto index = read_index(*index_file);
  if (!index || index->records.empty()) return operation_failure("Latest rollback index is empty.");
  for (const BackupRecord& record : index->records)
    if (auto failure = restore(record)) return operation_failure("Rollback failed: " + *failure);
  // Reached only when no record failed, so the size of the list is the number restored.
  return {true, "Rolled back " + index->package_name + ".", index->records.size()};
}

}  // namespace qm::install
