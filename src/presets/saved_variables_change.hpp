#pragma once
// A change to the game's SavedVariables across accounts ends whole: before its first write, a
// record lists every file it writes, where the file's earlier content was copied (or that there
// was none), and what it writes there. A change that stopped part-way (a write failed, or the
// process was killed) is undone from that record.
#include "base/maybe_failure.hpp"
#include "json/record.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::presets {

struct ChangedFile {
  std::string path;
  // The copy of the file as it was before the change; absent when there was no file.
  std::optional<std::string> backup_path;
  // The SHA-256 of each content the change writes there, in writing order.
  std::vector<std::string> written_sha256;

  friend bool operator==(const ChangedFile&, const ChangedFile&) = default;
};

// One whole file the change writes.
struct PlannedWrite {
  std::filesystem::path path;
  std::string content;
};

// The record of `writes`: one entry per path, in the order of first writing, with the copy that
// `copies` holds for that path and the digest of every content written there.
std::vector<ChangedFile> change_record(const std::vector<PlannedWrite>& writes,
                                       const std::map<std::filesystem::path, std::string>& copies);

// Gives every file that holds one of its written contents its earlier content back (or removes
// it when there was none), and sweeps the writer's temporary files the change left beside it. A
// file holding anything else was changed since by someone else, and one whose copy is gone has
// nothing to go back to: both are left as they are. Goes on past a failure and answers the first
// one's text; undoing again later is safe.
MaybeFailure undo_saved_variables_change(const std::vector<ChangedFile>& files);

// Copies the file at `copy` over `original` whole through the safe writer, the folder of
// `original` created with its parents; the system's error text on failure.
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
