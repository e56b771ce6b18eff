#pragma once
// What accepting a preset would do, for the player to read before saying yes: the file written,
// what is kept, warnings and the boss timelines it touches. Pure; never fails.
#include "json/record.hpp"
#include "model/preset_definition.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::presets {

// The reminders of one encounter, difficulty and profile.
struct TimelineSummary {
  std::string encounter_id;
  std::string difficulty;
  std::string profile;
  std::uint64_t reminder_count = 0;
  std::uint64_t audio_cue_count = 0;
  // At most six distinct short labels, sorted.
  std::vector<std::string> labels;

  friend bool operator==(const TimelineSummary&, const TimelineSummary&) = default;
};

struct PresetImpact {
  std::string write_summary;
  std::vector<std::string> write_files;
  std::vector<std::string> preserve_summary;
  std::vector<std::string> warnings;
  // The two counts are left out of the JSON while zero, so zero is held as absent.
  std::optional<std::uint64_t> reminder_count;
  std::optional<std::uint64_t> audio_cue_count;
  // Seconds, written as a float (6 as 6.0).
  std::optional<double> conflict_window_seconds;
  std::vector<TimelineSummary> timelines;

  friend bool operator==(const PresetImpact&, const PresetImpact&) = default;
};

PresetImpact build_preset_impact(const PresetDefinition& preset);

}  // namespace qm::presets

template <>
struct qm::json::Layout<qm::presets::TimelineSummary> {
  using T = qm::presets::TimelineSummary;
  static constexpr std::string_view name = "TimelineSummary";
  static constexpr auto fields = std::tuple{
      json::field("encounterId", &T::encounter_id),
      json::field("difficulty", &T::difficulty),
      json::field("profile", &T::profile),
      json::field("reminderCount", &T::reminder_count),
      json::field("audioCueCount", &T::audio_cue_count),
      json::field("labels", &T::labels, json::omit_empty),
  };
};

template <>
struct qm::json::Layout<qm::presets::PresetImpact> {
  using T = qm::presets::PresetImpact;
  static constexpr std::string_view name = "PresetImpact";
  static constexpr auto fields = std::tuple{
      json::field("writeSummary", &T::write_summary),
      json::field("writeFiles", &T::write_files, json::omit_empty),
      json::field("preserveSummary", &T::preserve_summary, json::omit_empty),
      json::field("warnings", &T::warnings, json::omit_empty),
      json::field("reminderCount", &T::reminder_count, json::omit_absent),
      json::field("audioCueCount", &T::audio_cue_count, json::omit_absent),
      json::field("conflictWindowSeconds", &T::conflict_window_seconds, json::omit_absent),
      json::field("timelines", &T::timelines, json::omit_empty),
  };
};
