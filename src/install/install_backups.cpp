/*
 * Copies files and folders into a backup folder for one operation and keeps a list of what was
 * copied. The callers hold that list and pass it to each backup call with the same stamp and
 * package id, then hand it to write_backup_index, which puts the index beside the copies. In the
 * functions that return an optional text, an empty result means no failure, which includes having
 * nothing to copy.
 */
#include "install/install_backups.hpp"

#include "common/app_data_dir.hpp"
#include "common/case_insensitive_path.hpp"
#include "common/file_names.hpp"
#include "common/local_time.hpp"
#include "common/os_error.hpp"
#include "common/path_helpers.hpp"
#include "common/safe_file_write.hpp"
#include "common/tree_copy.hpp"
#include "json/codec.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <system_error>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIndexFileName = "backup.json";

fs::path operation_folder(std::string_view stamp, std::string_view package_id) {
  return backups_dir() / std::string(stamp) / sanitize_file_name(package_id);
}

// Compares texts exactly, so it depends on the records holding the same absolute form that the
// backup functions build before asking.
bool already_backed_up(const std::vector<BackupRecord>& records, const std::string& original) {
  return std::any_of(records.begin(), records.end(),
                     [&](const BackupRecord& record) { return record.original_path == original; });
}

// The copy is named by the entry's last component. When an earlier copy of the operation holds
// that name (two entries with one name), or it is the index file's name, the copy goes into a
// numbered sub-folder instead, so every record keeps its own copy.
fs::path copy_path_for(const fs::path& original, std::string_view stamp, std::string_view package_id) {
  const fs::path folder = operation_folder(stamp, package_id);
  const fs::path name = original.filename();
  // symlink_status looks at the entry itself, so even a link whose target is gone counts as taken.
  const auto usable = [&](const fs::path& candidate) {
    std::error_code error;
    return !fs::exists(fs::symlink_status(candidate, error)) && !equals_ignoring_ascii_case(name.string(), kIndexFileName);
  };
  if (usable(folder / name)) return folder / name;
  // A second entry named "Foo" goes to "2/Foo" and a third to "3/Foo". A file called "backup.json"
  // starts at "2/backup.json", leaving the top level free for the index.
  for (unsigned number = 2;; ++number) {
    const fs::path candidate = folder / std::to_string(number) / name;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
  }
}

}  // namespace

fs::path backups_dir() { return app_data_dir() / "Backups"; }

std::string backup_timestamp() {
  static std::atomic<std::uint32_t> counter{0};
  // The counter is atomic, so concurrent callers get different numbers; the mask makes it start
  // again at 0 after 65535.
  const std::uint32_t number = counter.fetch_add(1) & 0xffffu;
  const auto now = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  static constexpr char hex[] = "0123456789abcdef";
  std::string stamp = format_folder_stamp_with_millis(now) + "-";
  // Takes four bits at a time from the top, which keeps leading zeros: 26 becomes "001a".
  for (int shift = 12; shift >= 0; shift -= 4) stamp += hex[(number >> shift) & 0xfu];
  return stamp;
}

std::optional<std::string> backup_existing_file(const fs::path& path, std::string_view stamp,
                                                std::string_view package_id, std::vector<BackupRecord>& records) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  const std::string original = path_text(fs::absolute(path, error));
  // A second copy would hold what the operation itself has since written there, not the player's
  // earlier state.
  if (already_backed_up(records, original)) return std::nullopt;
  const fs::path copy = copy_path_for(path, stamp, package_id);
  fs::create_directories(copy.parent_path(), error);
  if (error) return os_error_text(error);
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
  if (error) return os_error_text(error);
  // Recorded only once the copy has succeeded, so the index never lists a copy that failed.
  records.push_back({"file", original, path_text(copy)});
  return std::nullopt;
}

std::optional<std::string> backup_existing_folder(const fs::path& path, std::string_view stamp,
                                                  std::string_view package_id, std::vector<BackupRecord>& records) {
  std::error_code error;
  // A path that is missing or is a file is passed over without a record, just as
  // backup_existing_file passes over folders.
  if (!fs::is_directory(path, error)) return std::nullopt;
  const std::string original = path_text(fs::absolute(path, error));
  if (already_backed_up(records, original)) return std::nullopt;
  const fs::path copy = copy_path_for(path, stamp, package_id);
  if (auto failure = copy_dir_recursive(path, copy)) return failure;
  records.push_back({"directory", original, path_text(copy)});
  return std::nullopt;
}

// The stamp and package id must be those of the backup calls, or the index lands in a different
// folder from the copies it lists.
std::optional<std::string> write_backup_index(std::string_view stamp, const ManagedPackage& package,
                                              const std::vector<BackupRecord>& records) {
  const BackupIndex index{package.id, package.name, records};
  return write_file_atomically(operation_folder(stamp, package.id) / std::string(kIndexFileName),
                               json::encode_pretty(index));
}

}  // namespace qm::install
