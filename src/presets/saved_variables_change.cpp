#include "presets/saved_variables_change.hpp"

#include "common/files/file_copy.hpp"
#include "common/files/path_helpers.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/files/whole_file.hpp"
#include "common/os_error.hpp"
#include "common/sha256_text.hpp"

#include <algorithm>
#include <system_error>

namespace qm::presets {
namespace {

bool is_there(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

bool is_plain_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

MaybeFailure undo_one(const ChangedFile& file) {
  const std::filesystem::path path(file.path);
  // The writer only ever leaves a plain file; anything else there is not its work.
  if (!is_plain_file(path)) return std::nullopt;
  const std::string now = QM_TRY(read_whole_file(path));
  const std::string digest = sha256_hex(now);
  if (std::find(file.written_sha256.begin(), file.written_sha256.end(), digest) == file.written_sha256.end()) {
    return std::nullopt;
  }
  if (!file.backup_path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) return Failure{os_error_text(error)};
    return std::nullopt;
  }
  if (!is_there(*file.backup_path)) return std::nullopt;
  return put_back_copy(*file.backup_path, path);
}

}  // namespace

std::vector<ChangedFile> change_record(const std::vector<PlannedWrite>& writes,
                                       const std::map<std::filesystem::path, std::string>& copies) {
  std::vector<ChangedFile> record;
  std::map<std::filesystem::path, std::size_t> position;
  for (const PlannedWrite& write : writes) {
    const auto [entry, first] = position.try_emplace(write.path, record.size());
    if (first) {
      const auto copy = copies.find(write.path);
      record.push_back({path_text(write.path), copy == copies.end() ? std::nullopt : std::optional(copy->second), {}});
    }
    record[entry->second].written_sha256.push_back(sha256_hex(write.content));
  }
  return record;
}

MaybeFailure undo_saved_variables_change(const std::vector<ChangedFile>& files) {
  MaybeFailure first_failure;
  for (const ChangedFile& file : files) {
    MaybeFailure failure = undo_one(file);
    if (failure && !first_failure) first_failure = std::move(failure);
    remove_abandoned_temporaries(file.path);
  }
  return first_failure;
}

MaybeFailure put_back_copy(const std::filesystem::path& copy, const std::filesystem::path& original) {
  return read_whole_file(copy).and_then(
      [&original](const std::string& bytes) { return write_file_atomically(original, bytes); });
}

MaybeFailure make_backup_copy(const std::filesystem::path& source, const std::filesystem::path& copy) {
  return copy_file_whole(source, copy, ExistingEntry::fail, Flush::to_disk);
}

}  // namespace qm::presets
