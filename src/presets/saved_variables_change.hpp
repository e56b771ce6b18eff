#pragma once
// A change to the game's SavedVariables across accounts ends whole: before its first file is
// touched, a record lists every file it writes and where the file's earlier content was copied
// (or that there was none). Each new content is then written whole beside its file, one account
// at a time, and the record gains the digest of each; only then are the contents put in place,
// by rename. A full disk thus stops the change before any account holds it, and a change that
// stopped part-way (a rename or the final record failed, or the process was killed) is undone
// from the record and the copies on disk.
#include "base/maybe_failure.hpp"
#include "common/files/safe_file_write.hpp"
#include "json/record.hpp"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace qm::presets {

struct ChangedFile {
  std::string path;
  // The copy of the file as it was before the change; absent when there was no file.
  std::optional<std::string> backup_path;
  // The SHA-256 of each content the change writes there, in writing order; none yet while the
  // contents are being written beside the files.
  std::vector<std::string> written_sha256;

  friend bool operator==(const ChangedFile&, const ChangedFile&) = default;
};

// The record of a change that writes `paths`, before anything is written: one entry per path, in
// the order of first writing, with the copy that `copies` holds for that path.
std::vector<ChangedFile> change_record(const std::vector<std::filesystem::path>& paths,
                                       const std::map<std::filesystem::path, std::string>& copies);

// The new contents of a change, each written whole beside its file and flushed to disk, none in
// place yet. What is not put in place goes with the object.
class StagedSavedVariables {
 public:
  // Writes the pieces, one after the other, beside `path` (in a folder that exists) as its next
  // content; the system's error text on failure.
  MaybeFailure stage(const std::filesystem::path& path, std::span<const std::string_view> pieces);

  // The record of the change, as `change_record` makes it, with the digest of every content staged
  // for each file.
  std::vector<ChangedFile> record(const std::map<std::filesystem::path, std::string>& copies) const;

  struct PlacementFailure {
    std::filesystem::path path;
    std::string text;
  };
  // Renames each staged content over its file, in staging order; at the first failure, the file
  // and the system's error text.
  std::optional<PlacementFailure> put_in_place();

 private:
  struct Staged {
    std::filesystem::path path;
    std::string sha256;
    std::unique_ptr<AtomicFileWriter> writer;
  };
  std::vector<Staged> staged_;
};

// Gives every file that holds one of its written contents its earlier content back (or removes
// it when there was none), and sweeps the writer's temporary files the change left beside it. A
// file holding anything else was changed since by someone else, and one whose copy is gone has
// nothing to go back to: both are left as they are. Goes on past a failure and answers the first
// one's text; undoing again later is safe. Reads and writes one file at a time, piece by piece.
MaybeFailure undo_saved_variables_change(const std::vector<ChangedFile>& files);

// Copies the file at `copy` over `original` whole through the safe writer, piece by piece, the
// folder of `original` created with its parents; the system's error text on failure.
MaybeFailure put_back_copy(const std::filesystem::path& copy, const std::filesystem::path& original);

// Copies `source` to `copy`, a new file, and flushes it to disk before a record may point to it.
MaybeFailure make_backup_copy(const std::filesystem::path& source, const std::filesystem::path& copy);

}  // namespace qm::presets

template <>
struct qm::json::Layout<qm::presets::ChangedFile> {
  using T = qm::presets::ChangedFile;
  static constexpr std::string_view name = "ChangedFile";
  static constexpr auto fields = std::tuple{
      json::field("path", &T::path).required(),
      json::field("backupPath", &T::backup_path, json::omit_absent),
      json::field("writtenSha256", &T::written_sha256).required(),
  };
};
