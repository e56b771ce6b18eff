#pragma once
// The records of the package backup set: the index "backup.json" that each install or removal
// writes beside its copies (Backups/{install id}/{package folder}/backup.json), and one listed
// backup. Declared here, below the features, because the listing reads them while walking.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"

namespace qm {

// One copied entry: "file" or "directory", where it came from and where the copy lies.
struct BackupRecord {
  std::string kind;
  std::string original_path;
  std::string backup_path;

  friend bool operator==(const BackupRecord&, const BackupRecord&) = default;
};

// One entry of the game folder that an operation replaces or removes whole: its new content is
// built at `staged` beside it, the old entry is moved to `aside` (its backup copy, or a sibling
// deleted afterwards), then `staged` is renamed into place. No `staged`: the entry is removed.
struct OperationStep {
  std::string kind;  // "file" or "directory"
  std::string path;
  std::string staged;
  std::string aside;
  bool discard_aside = false;

  friend bool operator==(const OperationStep&, const OperationStep&) = default;
};

// Operation states beyond the three keys every reader knows; an index without a state is a
// finished operation, as are "complete" and "undone" (stopped before it changed anything).
inline constexpr std::string_view kOperationPreparing = "preparing";
inline constexpr std::string_view kOperationSwapping = "swapping";
inline constexpr std::string_view kOperationComplete = "complete";
inline constexpr std::string_view kOperationUndone = "undone";

struct BackupIndex {
  std::string package_id;
  std::string package_name;
  std::vector<BackupRecord> records;
  std::optional<std::string> state;
  std::vector<OperationStep> steps;

  // Still "preparing" or "swapping": a process stopped (or is) part-way through it.
  bool under_way() const { return state == kOperationPreparing || state == kOperationSwapping; }

  friend bool operator==(const BackupIndex&, const BackupIndex&) = default;
};

struct BackupListEntry {
  std::string install_id;
  std::string package_id;
  std::string package_name;
  std::uint64_t record_count = 0;
  std::string path;        // the folder that holds "backup.json"
  std::string created_at;  // RFC 3339 with the local offset

  friend bool operator==(const BackupListEntry&, const BackupListEntry&) = default;
};

template <>
struct json::Layout<BackupRecord> {
  static constexpr std::string_view name = "BackupRecord";
  static constexpr auto fields = std::tuple{
      json::field("kind", &BackupRecord::kind).required(),
      json::field("originalPath", &BackupRecord::original_path).required(),
      json::field("backupPath", &BackupRecord::backup_path).required(),
  };
};

template <>
struct json::Layout<OperationStep> {
  static constexpr std::string_view name = "OperationStep";
  static constexpr auto fields = std::tuple{
      json::field("kind", &OperationStep::kind).required(),
      json::field("path", &OperationStep::path).required(),
      json::field("staged", &OperationStep::staged, json::omit_empty),
      json::field("aside", &OperationStep::aside, json::omit_empty),
      json::field("discardAside", &OperationStep::discard_aside, json::only_true),
  };
};

template <>
struct json::Layout<BackupIndex> {
  static constexpr std::string_view name = "BackupIndex";
  static constexpr auto fields = std::tuple{
      json::field("packageId", &BackupIndex::package_id).required(),
      json::field("packageName", &BackupIndex::package_name).required(),
      json::field("records", &BackupIndex::records).required(),
      json::field("state", &BackupIndex::state, json::omit_absent),
      json::field("steps", &BackupIndex::steps, json::omit_empty),
  };
};

template <>
struct json::Layout<BackupListEntry> {
  static constexpr std::string_view name = "BackupListEntry";
  static constexpr auto fields = std::tuple{
      json::field("installId", &BackupListEntry::install_id),
      json::field("packageId", &BackupListEntry::package_id),
      json::field("packageName", &BackupListEntry::package_name),
      json::field("recordCount", &BackupListEntry::record_count),
      json::field("path", &BackupListEntry::path),
      json::field("createdAt", &BackupListEntry::created_at),
  };
};

}  // namespace qm
