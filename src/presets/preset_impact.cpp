/*
 * Works out, from a preset's payload alone, what accepting it would add and keep.
 * build_preset_impact turns away other targets, then hands the reminders array to group_timelines,
 * which gathers the object entries into one summary per encounter, difficulty and profile and adds
 * up the entries with audio cues through a reference argument. That total, the array's size and
 * the conflict window then fill the sentences and the optional fields.
 */
#include "presets/preset_impact.hpp"

#include "common/text/text.hpp"
#include "json/number_text.hpp"
#include "presets/json_readings.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace qm::presets {
namespace {

// Caps the labels of one timeline, not its counts: a seventh distinct label is dropped while its
// reminder is still counted.
constexpr std::size_t kMaxLabels = 6;

// Null stands for a missing value and gives false, so callers can pass the result of find straight
// in.
bool is_true(const json::Value* value) {
  const auto* flag = value ? value->get_if<bool>() : nullptr;
  return flag && *flag;
}

// One of the reminder's tts, sound and countdown is an object whose "enabled" is true.
bool has_audio_cue(const json::Value& entry) {
  const json::Value* reminder = entry.find("reminder");
  if (!reminder) return false;
  // The first enabled cue settles it, so a reminder with both sound and countdown enabled still
  // counts once.
  for (const std::string_view cue : {"tts", "sound", "countdown"}) {
    const json::Value* settings = reminder->find(cue);
    if (settings && is_true(settings->find("enabled"))) return true;
  }
  return false;
}

// Takes the first text it can use: summary.label as it stands, then the first display text that is
// not blank, trimmed, then the spell id, then the plain word. Without a summary label, a display
// with text " " and spellText "Move " gives "Move".
std::string entry_label(const json::Value& entry) {
  if (const json::Value* summary = entry.find("summary")) {
    const json::Value* label = summary->find("label");
    if (const auto* text = label ? label->get_if<std::string>() : nullptr) return *text;
  }
  const json::Value* reminder = entry.find("reminder");
  const json::Value* display = reminder ? reminder->find("display") : nullptr;
  if (!display) return "reminder";
  for (const std::string_view key : {"text", "spellText", "region", "type"}) {
    const json::Value* value = display->find(key);
    const auto* text = value ? value->get_if<std::string>() : nullptr;
    if (text && !is_blank(*text)) return std::string(trim(*text));
  }
  if (const json::Value* spell = display->find("spellID")) {
    if (const auto id = json_as_integer(*spell)) return "spell:" + std::to_string(*id);
  }
  return "reminder";
}

// Zero takes the plural too: "0 reminders", "1 reminder", "2 reminders".
std::string plural_s(std::uint64_t count) { return count == 1 ? "" : "s"; }

std::optional<std::uint64_t> unless_zero(std::uint64_t count) {
  return count == 0 ? std::nullopt : std::optional<std::uint64_t>(count);
}

// The counts and the window stay absent here, so the JSON leaves them out instead of showing
// zeros.
PresetImpact unsupported_impact(const PresetDefinition& preset) {
  PresetImpact impact;
  impact.write_summary = "Unsupported config target.";
  impact.warnings = {"Unsupported target " + preset.target};
  return impact;
}

// Adds to audio_cues without resetting it, so the caller must start it at zero.
std::vector<TimelineSummary> group_timelines(const json::Array& reminders, std::uint64_t& audio_cues) {
  std::vector<TimelineSummary> timelines;
  std::unordered_map<std::string, std::size_t> by_key;
  for (const json::Value& element : reminders) {
    if (!element.get_if<json::Object>()) continue;
    const bool cue = has_audio_cue(element);
    if (cue) ++audio_cues;
    std::string encounter = json_value_text(element.find("encounterID"), "?");
    std::string difficulty = json_value_text(element.find("difficulty"), "?");
    std::string profile = json_value_text(element.find("profile"), "Default profile");
    const std::string key = encounter + ":" + difficulty + ":" + profile;
    // The map holds positions, not pointers, because push_back may move the summaries in memory.
    // timelines.size() is read before the push, so a new key gets the index its summary is about
    // to take.
    auto [slot, added] = by_key.try_emplace(key, timelines.size());
    if (added) timelines.push_back({std::move(encounter), std::move(difficulty), std::move(profile), 0, 0, {}});
    TimelineSummary& timeline = timelines[slot->second];
    ++timeline.reminder_count;
    if (cue) ++timeline.audio_cue_count;
    std::string label = entry_label(element);
    if (timeline.labels.size() < kMaxLabels &&
        std::find(timeline.labels.begin(), timeline.labels.end(), label) == timeline.labels.end()) {
      timeline.labels.push_back(std::move(label));
    }
  }
  // The positions in by_key no longer hold after this sort. Ids compare as text, so encounter "10"
  // comes before "9".
  std::stable_sort(timelines.begin(), timelines.end(), [](const TimelineSummary& a, const TimelineSummary& b) {
    return std::tie(a.encounter_id, a.difficulty, a.profile, a.reminder_count) <
           std::tie(b.encounter_id, b.difficulty, b.profile, b.reminder_count);
  });
  // Sorted only after the cap was applied: the labels kept are the first six distinct ones in
  // payload order, not the first six by alphabet.
  for (TimelineSummary& timeline : timelines) std::sort(timeline.labels.begin(), timeline.labels.end());
  return timelines;
}

}  // namespace

PresetImpact build_preset_impact(const PresetDefinition& preset) {
  if (preset.target != "TimelineReminders") return unsupported_impact(preset);

  const json::Value* reminders_value = preset.payload.find("reminders");
  // Static so that the pointer below stays valid; a missing or mistyped list then runs through the
  // same steps as an empty one.
  static const json::Array no_reminders;
  const json::Array* reminders = reminders_value ? reminders_value->get_if<json::Array>() : nullptr;
  if (!reminders) reminders = &no_reminders;

  PresetImpact impact;
  const std::uint64_t reminder_count = reminders->size();
  std::uint64_t audio_cues = 0;
  impact.timelines = group_timelines(*reminders, audio_cues);

  // build_reminder_block gets its window from the same function, so the seconds shown here are the
  // ones written into the Lua block.
  const double window = conflict_window_seconds(preset.payload);

  if (audio_cues != 0) {
    impact.warnings.push_back(std::to_string(audio_cues) + " reminder" + plural_s(audio_cues) +
                              " include TTS, sound, or countdown cues; the player audio toggle can mute QMW copies.");
  }
  impact.write_summary = "Adds " + std::to_string(reminder_count) + " QMW-owned reminder" + plural_s(reminder_count) +
                         " and skips any overlapping user reminder within " + json::plain_decimal_text(window) + "s.";
  impact.write_files = {"TimelineReminders.lua"};
  impact.preserve_summary = {
      "LiquidRemindersSaved.settings and anchors",
      "All non-QMW reminders; overlapping user reminders take priority",
      "Edited QMW reminders whose stored content hash changed",
      "User audio preference can mute QMW TTS, sound, and countdown fields",
  };
  impact.reminder_count = unless_zero(reminder_count);
  impact.audio_cue_count = unless_zero(audio_cues);
  impact.conflict_window_seconds = window;
  return impact;
}

}  // namespace qm::presets
