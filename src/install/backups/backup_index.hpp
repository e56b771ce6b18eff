#pragma once
// The records of the package backup set: the index "backup.json" that each install or removal
// writes beside its copies (Backups/{install id}/{package folder}/backup.json), and one listed
// backup.
#include "json/record.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace qm::install {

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

}  // namespace qm::install

namespace qm::json {

template <>
struct Layout<install::BackupRecord> {
  static constexpr std::string_view name = "BackupRecord";
  static constexpr auto fields = std::tuple{
      field("kind", &install::BackupRecord::kind).required(),
      field("originalPath", &install::BackupRecord::original_path).required(),
      field("backupPath", &install::BackupRecord::backup_path).required(),
  };
};

template <>
struct Layout<install::OperationStep> {
  static constexpr std::string_view name = "OperationStep";
  static constexpr auto fields = std::tuple{
      field("kind", &install::OperationStep::kind).required(),
      field("path", &install::OperationStep::path).required(),
      field("staged", &install::OperationStep::staged, omit_empty),
      field("aside", &install::OperationStep::aside, omit_empty),
      field("discardAside", &install::OperationStep::discard_aside, only_true),
  };
};

template <>
struct Layout<install::BackupIndex> {
  static constexpr std::string_view name = "BackupIndex";
  static constexpr auto fields = std::tuple{
      field("packageId", &install::BackupIndex::package_id).required(),
      field("packageName", &install::BackupIndex::package_name).required(),
      field("records", &install::BackupIndex::records).required(),
      field("state", &install::BackupIndex::state, omit_absent),
      field("steps", &install::BackupIndex::steps, omit_empty),
  };
};

template <>
struct Layout<install::BackupListEntry> {
  static constexpr std::string_view name = "BackupListEntry";
  static constexpr auto fields = std::tuple{
      field("installId", &install::BackupListEntry::install_id),
      field("packageId", &install::BackupListEntry::package_id),
      field("packageName", &install::BackupListEntry::package_name),
      field("recordCount", &install::BackupListEntry::record_count),
      field("path", &install::BackupListEntry::path),
      field("createdAt", &install::BackupListEntry::created_at),
  };
};

}  // namespace qm::json
