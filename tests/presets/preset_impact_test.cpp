/*
 * Checks the preview of what a preset would write: its summary, warnings, counts and timelines.
 * Some tests compare the encoded JSON as a whole, which also fixes the field order and shows which
 * fields are left out; others read the built structure directly. The target decides first whether
 * there is a full preview, and the reminders are then counted and grouped by encounter, difficulty
 * and profile.
 */
#include "presets/preset_impact.hpp"

#include "json/codec.hpp"
#include "preset_fixture.hpp"

namespace presets_tests {
namespace {

using qm::presets::build_preset_impact;

std::string impact_json(const std::string& payload, const std::string& target = "TimelineReminders") {
  qm::PresetDefinition preset = reminders_preset("raid", "1", payload);
  preset.target = target;
  return qm::json::encode(build_preset_impact(preset));
}

// Shared by the expected texts below. It has no comma at either end, so the text around it has to
// supply them.
const std::string fixed_parts =
    R"("writeFiles":["TimelineReminders.lua"],"preserveSummary":["LiquidRemindersSaved.settings and anchors",)"
    R"("All non-QMW reminders; overlapping user reminders take priority",)"
    R"("Edited QMW reminders whose stored content hash changed",)"
    R"("User audio preference can mute QMW TTS, sound, and countdown fields"])";

TEST(PresetImpact, OtherTargetsGetTheUnsupportedPreview) {
  // The target is matched with its exact case, and the warning repeats it as it was given.
  EXPECT_EQ(impact_json("{}", "timelinereminders"),
            R"({"writeSummary":"Unsupported config target.","warnings":["Unsupported target timelinereminders"]})");
}

TEST(PresetImpact, WithoutRemindersOnlyTheFixedPartsAndTheDefaultWindow) {
  // No list, a value that is no list, and a payload that is no object are treated alike: zero
  // reminders. The count fields are then left out, not written as 0.
  for (const char* payload : {"{}", R"({"reminders":5})", "[]"}) {
    EXPECT_EQ(impact_json(payload),
              R"({"writeSummary":"Adds 0 QMW-owned reminders and skips any overlapping user reminder within 6s.",)" +
                  fixed_parts + R"(,"conflictWindowSeconds":6.0})")
        << payload;
  }
}

TEST(PresetImpact, CountsCuesGroupsTimelinesAndLabels) {
  // The bare 5 counts as a reminder but joins no timeline, so the total is 5 while the timelines
  // add up to 4. The number 2902 and the text "2902" share a timeline, whereas 2902.0 keeps its
  // own. A blank profile becomes "Default profile".
  const std::string payload = R"({"conflictWindowSeconds":"2.5","reminders":[
      {"encounterID":2902,"difficulty":16,"reminder":{"tts":{"enabled":true},"sound":{"enabled":true},"display":{"spellID":"123"}}},
      5,
      {"encounterID":"2902","difficulty":16,"reminder":{"countdown":{"enabled":1}}},
      {"encounterID":2902.0,"difficulty":16,"profile":" ","summary":{"label":""}},
      {"encounterID":1000,"difficulty":"?","reminder":{"display":{"text":"  ","spellText":" Spread "}}}
  ]})";
  // The first entry has speech and sound but counts as one cue, and "enabled":1 is not true, so it
  // counts as none. An empty summary label is kept, while blank display text gives way to the
  // trimmed spell text.
  EXPECT_EQ(
      impact_json(payload),
      R"({"writeSummary":"Adds 5 QMW-owned reminders and skips any overlapping user reminder within 2.5s.",)" +
          fixed_parts +
          R"(,"warnings":["1 reminder include TTS, sound, or countdown cues; the player audio toggle can mute QMW copies."],)"
          R"("reminderCount":5,"audioCueCount":1,"conflictWindowSeconds":2.5,"timelines":[)"
          R"({"encounterId":"1000","difficulty":"?","profile":"Default profile","reminderCount":1,"audioCueCount":0,"labels":["Spread"]},)"
          R"({"encounterId":"2902","difficulty":"16","profile":"Default profile","reminderCount":2,"audioCueCount":1,"labels":["reminder","spell:123"]},)"
          R"({"encounterId":"2902.0","difficulty":"16","profile":"Default profile","reminderCount":1,"audioCueCount":0,"labels":[""]}]})");
}

TEST(PresetImpact, KeepsSixDistinctLabelsAndTheFirstTextsOfAKey) {
  std::string entries;
  for (const char* label : {"f", "a", "a", "e", "d", "c", "b", "g"}) {
    entries += std::string(entries.empty() ? "" : ",") +
               R"({"encounterID":"a:b","difficulty":"c","summary":{"label":")" + label + R"("}})";
  }
  // Encounter "a:b" with difficulty "c" and encounter "a" with difficulty "b:c" fall under the
  // same key. The timeline keeps the texts of the entry that came first.
  entries += R"(,{"encounterID":"a","difficulty":"b:c","summary":{"label":"h"}})";
  const qm::presets::PresetImpact impact =
      build_preset_impact(reminders_preset("raid", "1", R"({"reminders":[)" + entries + "]}"));
  ASSERT_EQ(impact.timelines.size(), 1u);
  EXPECT_EQ(impact.timelines[0].encounter_id, "a:b");
  EXPECT_EQ(impact.timelines[0].reminder_count, 9u);
  // Nine entries carry eight distinct labels, since "a" comes twice. Six are kept, in sorted
  // order; "g" and "h" are left out, though their reminders still count.
  EXPECT_EQ(impact.timelines[0].labels, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(impact.write_summary, "Adds 9 QMW-owned reminders and skips any overlapping user reminder within 6s.");
}

TEST(PresetImpact, OneReminderIsSingular) {
  // An empty object counts as a reminder. The window "soon" is not a number, so the default of 6
  // applies, whereas the text "2.5" above was read as one.
  const qm::presets::PresetImpact impact =
      build_preset_impact(reminders_preset("raid", "1", R"({"reminders":[{}],"conflictWindowSeconds":"soon"})"));
  EXPECT_EQ(impact.write_summary, "Adds 1 QMW-owned reminder and skips any overlapping user reminder within 6s.");
  EXPECT_EQ(impact.reminder_count, 1u);
  // Without cues the count is absent, not 0.
  EXPECT_EQ(impact.audio_cue_count, std::nullopt);
}

}  // namespace
}  // namespace presets_tests
