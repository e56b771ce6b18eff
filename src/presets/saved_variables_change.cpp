/*
 * Carries a change of several files from plan to finish, and undoes it from its record. The order
 * is change_record before any writing, stage once per content, record for the digests, then
 * put_in_place. The staged writers are held in staged_ between these calls, so the object has to
 * live until the renames are done. undo_saved_variables_change needs only the record and the disk,
 * and compares digests to tell the change's own files from others.
 */
#include "presets/saved_variables_change.hpp"

#include "common/files/file_copy.hpp"
#include "common/files/path_helpers.hpp"
#include "common/files/sha256_file.hpp"
#include "common/os_error.hpp"
#include "common/sha256_text.hpp"

#include <algorithm>
#include <system_error>

namespace qm::presets {
namespace {

// The link itself is looked at, not its target. An entry that cannot be examined gives
// file_type::none and so counts as there, which keeps a read error from passing for a missing
// copy.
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
  // The writer only ever leaves a plain file; anything else there is not its work. Nothing was
  // put in place before the digests were recorded.
  if (file.written_sha256.empty() || !is_plain_file(path)) return std::nullopt;
  const FileDigest now = sha256_file(path);
  if (!now.hex) return Failure{now.error};
  // A path staged twice has two digests, A and B. If the change stopped after the first rename the
  // file holds A, so a match with either one counts.
  if (std::find(file.written_sha256.begin(), file.written_sha256.end(), *now.hex) == file.written_sha256.end()) {
    return std::nullopt;
  }
  // Without a copy the file came into being with the change, so undoing means removing it. A file
  // already gone is no error for remove.
  if (!file.backup_path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) return Failure{os_error_text(error)};
    return std::nullopt;
  }
  if (!is_there(*file.backup_path)) return std::nullopt;
  return put_back_copy(*file.backup_path, path);
}

// The entry of `path` in `record`, added with its copy when the path is new to it.
ChangedFile& entry_of(std::vector<ChangedFile>& record, std::map<std::filesystem::path, std::size_t>& position,
                      const std::filesystem::path& path, const std::map<std::filesystem::path, std::string>& copies) {
  // The size before the push is the index of the new entry: paths a, b, a give 0 and 1, and the
  // second a finds 0 again. The returned reference holds only until the next push_back.
  const auto [entry, first] = position.try_emplace(path, record.size());
  if (first) {
    const auto copy = copies.find(path);
    record.push_back({path_text(path), copy == copies.end() ? std::nullopt : std::optional(copy->second), {}});
  }
  return record[entry->second];
}

}  // namespace

std::vector<ChangedFile> change_record(const std::vector<std::filesystem::path>& paths,
                                       const std::map<std::filesystem::path, std::string>& copies) {
  std::vector<ChangedFile> record;
  std::map<std::filesystem::path, std::size_t> position;
  for (const std::filesystem::path& path : paths) entry_of(record, position, path, copies);
  return record;
}

MaybeFailure StagedSavedVariables::stage(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
  auto writer = std::make_unique<AtomicFileWriter>(path, MissingFolders::fail);
  QM_TRY(writer->open());
  Sha256 digest;
  for (const std::string_view piece : pieces) {
    QM_TRY(writer->append(piece));
    digest.update(piece);
  }
  QM_TRY(writer->seal());
  // Only sealed contents get here; after an earlier failure the local writer is destroyed and
  // staged_ stays as it was.
  staged_.push_back({path, digest.finish_hex(), std::move(writer)});
  return std::nullopt;
}

std::vector<ChangedFile> StagedSavedVariables::record(
    const std::map<std::filesystem::path, std::string>& copies) const {
  std::vector<ChangedFile> record;
  std::map<std::filesystem::path, std::size_t> position;
  for (const Staged& staged : staged_)
    entry_of(record, position, staged.path, copies).written_sha256.push_back(staged.sha256);
  return record;
}

std::optional<StagedSavedVariables::PlacementFailure> StagedSavedVariables::put_in_place() {
  for (Staged& staged : staged_) {
    // Files renamed before the failure keep their new content; going back is left to the undo.
    if (auto failure = staged.writer->commit()) return PlacementFailure{staged.path, std::move(*failure)};
  }
  return std::nullopt;
}

MaybeFailure undo_saved_variables_change(const std::vector<ChangedFile>& files) {
  MaybeFailure first_failure;
  for (const ChangedFile& file : files) {
    MaybeFailure failure = undo_one(file);
    if (failure && !first_failure) first_failure = std::move(failure);
    // Done even when undoing this file failed, so its leftovers do not stay behind.
    remove_abandoned_temporaries(file.path);
  }
  return first_failure;
}

MaybeFailure put_back_copy(const std::filesystem::path& copy, const std::filesystem::path& original) {
  AtomicFileWriter writer(original);
  QM_TRY(writer.open());
  QM_TRY(writer.append_file(copy));
  return writer.commit();
}

MaybeFailure make_backup_copy(const std::filesystem::path& source, const std::filesystem::path& copy) {
  return copy_file_whole(source, copy, ExistingEntry::fail, Flush::to_disk);
}

}  // namespace qm::presets
