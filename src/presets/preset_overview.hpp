#pragma once
// The preset overview the Configs view shows: presets waiting for a decision (with their impact
// preview), presets accepted in their current version, and the backups made so far.
#include "json/record.hpp"
#include "model/preset_definition.hpp"
#include "presets/acceptance_state.hpp"
#include "presets/preset_impact.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::presets {

struct PresetItem {
  std::string id;
  std::string target;
  std::string kind;
  std::string version;
  std::string enforcement;
  std::optional<std::string> description;
  std::string tier;
  // "new", "update" or "declined".
  std::string state;
  // For "update": the version accepted earlier.
  std::optional<std::string> previous_version;
  PresetImpact impact;

  friend bool operator==(const PresetItem&, const PresetItem&) = default;
};

struct AcceptedPresetItem {
  std::string id;
  std::string target;
  std::string version;
  std::string enforcement;
  std::string tier;
  std::string accepted_at;
  std::string backup_id;

  friend bool operator==(const AcceptedPresetItem&, const AcceptedPresetItem&) = default;
};

struct PresetsOverview {
  std::vector<PresetItem> pending;
  std::vector<AcceptedPresetItem> accepted;
  std::vector<PresetBackup> backups;
  // What the user should know about the command beyond the lists (an unreadable state file kept
  // aside); written only when there is something.
  std::optional<std::string> notice;

  friend bool operator==(const PresetsOverview&, const PresetsOverview&) = default;
};

// One row per preset, in list order: accepted in this version, else pending as "update" (an
// older version was accepted), "declined" (this version was declined) or "new".
PresetsOverview list_preset_items(const std::vector<PresetDefinition>& presets, const AcceptanceState& state);

// The overview of the presets against the acceptance state as the file holds it now, backups
// included.
PresetsOverview load_presets_overview(const std::vector<PresetDefinition>& presets);

}  // namespace qm::presets

template <>
struct qm::json::Layout<qm::presets::PresetItem> {
  using T = qm::presets::PresetItem;
  static constexpr std::string_view name = "PresetItem";
  static constexpr auto fields = std::tuple{
      json::field("id", &T::id),
      json::field("target", &T::target),
      json::field("kind", &T::kind),
      json::field("version", &T::version),
      json::field("enforcement", &T::enforcement),
      json::field("description", &T::description),
      json::field("tier", &T::tier, json::omit_empty),
      json::field("state", &T::state),
      json::field("previousVersion", &T::previous_version),
      json::field("impact", &T::impact),
  };
};

template <>
struct qm::json::Layout<qm::presets::AcceptedPresetItem> {
  using T = qm::presets::AcceptedPresetItem;
  static constexpr std::string_view name = "AcceptedPresetItem";
  static constexpr auto fields = std::tuple{
      json::field("id", &T::id),
      json::field("target", &T::target),
      json::field("version", &T::version),
      json::field("enforcement", &T::enforcement),
      json::field("tier", &T::tier, json::omit_empty),
      json::field("acceptedAt", &T::accepted_at),
      json::field("backupId", &T::backup_id),
  };
};

template <>
struct qm::json::Layout<qm::presets::PresetsOverview> {
  using T = qm::presets::PresetsOverview;
  static constexpr std::string_view name = "PresetsOverview";
  static constexpr auto fields = std::tuple{
      json::field("pending", &T::pending),
      json::field("accepted", &T::accepted),
      json::field("backups", &T::backups),
      json::field("notice", &T::notice, json::omit_absent),
  };
};
