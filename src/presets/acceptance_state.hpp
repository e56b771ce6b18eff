#pragma once
// presets-state.json in the app data folder: the accepted and declined version of each preset
// and every SavedVariables backup an acceptance made. It holds no preset content; presets are
// matched to it by id and version, compared exactly.
#include "base/result.hpp"
#include "common/files/state_file.hpp"
#include "json/record.hpp"
#include "model/preset_definition.hpp"
#include "presets/saved_variables_change.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::presets {

struct AcceptedPreset {
  std::string preset_id;
  std::string version;
  std::string accepted_at;
  std::string backup_id;

  friend bool operator==(const AcceptedPreset&, const AcceptedPreset&) = default;
};

struct DeclinedPreset {
  std::string preset_id;
  std::string version;
  std::string declined_at;

  friend bool operator==(const DeclinedPreset&, const DeclinedPreset&) = default;
};

// One SavedVariables file copied before an acceptance wrote over it.
struct BackupFile {
  std::string addon;
  std::string account_key;
  std::string original_path;
  std::string backup_path;

  friend bool operator==(const BackupFile&, const BackupFile&) = default;
};

// A SavedVariables file that did not exist before an acceptance created it: restoring the backup
// takes it away again.
struct AbsentFile {
  std::string addon;
  std::string account_key;
  std::string original_path;

  friend bool operator==(const AbsentFile&, const AbsentFile&) = default;
};

struct PresetBackup {
  std::string id;
  std::string created_at;
  std::string preset_id;
  std::string preset_version;
  std::vector<BackupFile> files;
  // Empty in backups made before absent files were recorded; those restore their copies alone.
  std::vector<AbsentFile> absent_files = {};

  friend bool operator==(const PresetBackup&, const PresetBackup&) = default;
};

// An acceptance whose account files are being written: saved before the first write and replaced
// by the acceptance itself once every account holds the block. One found later was interrupted
// and is undone, so the preset is either accepted everywhere or nowhere.
struct PendingAcceptance {
  std::string preset_id;
  std::string backup_id;
  std::vector<ChangedFile> files;

  friend bool operator==(const PendingAcceptance&, const PendingAcceptance&) = default;
};

struct AcceptanceState {
  // Kept and written back as read; a file without the key reads as 1.
  std::int32_t schema_version = 1;
  // Keyed by preset id; lookups use the key, never the record's presetId.
  std::map<std::string, AcceptedPreset> accepted;
  std::map<std::string, DeclinedPreset> declined;
  // Oldest first; never pruned.
  std::vector<PresetBackup> backups;
  // Written only while an acceptance is under way; readers that do not know it skip it.
  std::optional<PendingAcceptance> pending_acceptance;

  friend bool operator==(const AcceptanceState&, const AcceptanceState&) = default;
};

// What stands in for a missing or unreadable file: no decisions, no backups, schema version 0.
AcceptanceState empty_acceptance_state();

std::filesystem::path presets_state_path();

// Never fails: a missing, unreadable or malformed file (one bad record spoils it all) gives the
// empty state, and the file is left as it is.
AcceptanceState load_presets_state();

// Pretty JSON over the file, its folder created first; a file there that cannot be read is kept
// aside first and the answer's notice says so. The system's error text on failure.
Result<StateFileWrite> save_presets_state(const AcceptanceState& state);

// The preset's exact version is the accepted one.
bool is_preset_accepted(const AcceptanceState& state, const PresetDefinition& preset);

}  // namespace qm::presets

template <>
struct qm::json::Layout<qm::presets::AcceptedPreset> {
  using T = qm::presets::AcceptedPreset;
  static constexpr std::string_view name = "AcceptedPreset";
  static constexpr auto fields = std::tuple{
      json::field("presetId", &T::preset_id).required(),
      json::field("version", &T::version).required(),
      json::field("acceptedAt", &T::accepted_at).required(),
      json::field("backupId", &T::backup_id).required(),
  };
};

template <>
struct qm::json::Layout<qm::presets::DeclinedPreset> {
  using T = qm::presets::DeclinedPreset;
  static constexpr std::string_view name = "DeclinedPreset";
  static constexpr auto fields = std::tuple{
      json::field("presetId", &T::preset_id).required(),
      json::field("version", &T::version).required(),
      json::field("declinedAt", &T::declined_at).required(),
  };
};

template <>
struct qm::json::Layout<qm::presets::BackupFile> {
  using T = qm::presets::BackupFile;
  static constexpr std::string_view name = "BackupFile";
  static constexpr auto fields = std::tuple{
      json::field("addon", &T::addon).required(),
      json::field("accountKey", &T::account_key).required(),
      json::field("originalPath", &T::original_path).required(),
      json::field("backupPath", &T::backup_path).required(),
  };
};

template <>
struct qm::json::Layout<qm::presets::AbsentFile> {
  using T = qm::presets::AbsentFile;
  static constexpr std::string_view name = "AbsentFile";
  static constexpr auto fields = std::tuple{
      json::field("addon", &T::addon).required(),
      json::field("accountKey", &T::account_key).required(),
      json::field("originalPath", &T::original_path).required(),
  };
};

template <>
struct qm::json::Layout<qm::presets::PresetBackup> {
  using T = qm::presets::PresetBackup;
  static constexpr std::string_view name = "PresetBackup";
  static constexpr auto fields = std::tuple{
      json::field("id", &T::id).required(),
      json::field("createdAt", &T::created_at).required(),
      json::field("presetId", &T::preset_id).required(),
      json::field("presetVersion", &T::preset_version).required(),
      json::field("files", &T::files).required(),
      json::field("absentFiles", &T::absent_files),
  };
};

template <>
struct qm::json::Layout<qm::presets::PendingAcceptance> {
  using T = qm::presets::PendingAcceptance;
  static constexpr std::string_view name = "PendingAcceptance";
  static constexpr auto fields = std::tuple{
      json::field("presetId", &T::preset_id).required(),
      json::field("backupId", &T::backup_id).required(),
      json::field("files", &T::files).required(),
  };
};

template <>
struct qm::json::Layout<qm::presets::AcceptanceState> {
  using T = qm::presets::AcceptanceState;
  static constexpr std::string_view name = "AcceptanceState";
  static constexpr auto fields = std::tuple{
      json::field("schemaVersion", &T::schema_version),
      json::field("accepted", &T::accepted),
      json::field("declined", &T::declined),
      json::field("backups", &T::backups),
      json::field("pendingAcceptance", &T::pending_acceptance, json::omit_absent),
  };
};
