/*
 * Decides where an operation's copies and index lie on disk, and reads and writes that index. A
 * stamp from backup_timestamp names the operation's folder, backup_copy_path then picks a place in
 * it for each original, and the index lists the result. Apart from the stamp counter no state is
 * kept here; the caller carries the list of taken paths from one copy to the next.
 */
#include "install/backups/install_backups.hpp"

#include "common/app_data_dir.hpp"
#include "common/files/file_names.hpp"
#include "common/files/path_helpers.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/files/whole_file.hpp"
#include "common/os_error.hpp"
#include "common/text/text.hpp"
#include "common/time/local_time.hpp"
#include "json/codec.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <system_error>

namespace qm::install {
namespace fs = std::filesystem;

fs::path backups_dir() { return app_data_dir() / "Backups"; }

MaybeFailure open_backups_dir(Opener& opener) {
  const fs::path folder = backups_dir();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return Failure{os_error_text(error)};
  return opener.open(path_text(folder));
}

std::string backup_timestamp() {
  static std::atomic<std::uint32_t> counter{0};
  static constexpr char hex[] = "0123456789abcdef";
  // The counter keeps one process's stamps apart; an earlier process may have left one of the
  // same local time (the hour repeated when the clocks go back), which is never reused.
  for (;;) {
    // The mask wraps the number from 65535 back to 0, which keeps it at four digits.
    const std::uint32_t number = counter.fetch_add(1) & 0xffffu;
    const auto now = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
    std::string stamp = format_folder_stamp_with_millis(now) + "-";
    // Shifts of 12, 8, 4 and 0 take the highest digit first: 2591 becomes "0a1f".
    for (int shift = 12; shift >= 0; shift -= 4) stamp += hex[(number >> shift) & 0xfu];
    std::error_code error;
    // The link itself is examined, not its target, so a dangling link also counts as a used name.
    // The folder is not created here.
    if (!fs::exists(fs::symlink_status(backups_dir() / stamp, error))) return stamp;
  }
}

fs::path operation_folder(std::string_view stamp, std::string_view package_id) {
  return backups_dir() / std::string(stamp) / sanitize_file_name(package_id);
}

// The list is needed beside the disk check because a path may be handed out before its copy
// exists. Three originals named "Foo" get "Foo", "2/Foo" and "3/Foo".
fs::path backup_copy_path(const fs::path& original, const fs::path& folder, std::vector<fs::path>& taken) {
  const fs::path name = original.filename();
  const auto free = [&](const fs::path& candidate) {
    std::error_code error;
    return !fs::exists(fs::symlink_status(candidate, error)) &&
           std::find(taken.begin(), taken.end(), candidate) == taken.end();
  };
  fs::path chosen = folder / name;
  // A reserved name goes straight to a numbered folder, even when nothing on disk has it yet.
  const bool reserved = equals_ignoring_ascii_case(name.string(), kIndexFileName) ||
                        equals_ignoring_ascii_case(name.string(), kRestoreJournalName);
  if (reserved || !free(chosen)) {
    for (unsigned number = 2;; ++number) {
      chosen = folder / std::to_string(number) / name;
      if (free(chosen)) break;
    }
  }
  taken.push_back(chosen);
  return chosen;
}

MaybeFailure write_operation_index(const fs::path& folder, std::string_view file_name, const BackupIndex& index) {
  return write_file_atomically(folder / std::string(file_name), json::encode_pretty(index));
}

std::optional<BackupIndex> read_operation_index(const fs::path& file) {
  const auto text = read_whole_file(file);
  if (!text) return std::nullopt;
  auto index = json::decode<BackupIndex>(*text);
  if (!index) return std::nullopt;
  return std::move(*index);
}

}  // namespace qm::install
