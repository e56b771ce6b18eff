/*
 * Runs validate_preset_enforcement over presets that each break one rule, or sit just inside it,
 * and compares the exact message. The validator returns only the first failure, so the tables fix
 * the order of the rules as well as their wording. with_reminders builds the payload text,
 * reminders_preset wraps it in a preset and message_of turns the result into a string that is
 * empty on a pass. The last test puts the sample service's own presets through the same rules.
 */
#include "presets/preset_validation.hpp"

#include "fake-service/sample_toolkit.hpp"
#include "preset_fixture.hpp"

namespace presets_tests {
namespace {

using qm::presets::validate_preset_enforcement;

// A valid entry with encounter 2902, difficulty 16 and slot 1. Cases that add a second entry rely
// on these values to collide with it.
const std::string good_entry = reminder_entry(2902, 1);

// The extra text is placed after the closing bracket of the array, so it has to start with its own
// comma. Empty entries give {"reminders":[]}, which is a valid payload.
std::string with_reminders(const std::string& entries, const std::string& extra = "") {
  return R"({"reminders":[)" + entries + "]" + extra + "}";
}

// The message of the first failing rule, or "" when the preset passes.
std::string message_of(const qm::PresetDefinition& preset) {
  const auto failure = validate_preset_enforcement(preset);
  if (failure) {
    // Holds for the blank id case too: the failure must carry the id exactly as given, spaces
    // included.
    EXPECT_EQ(failure->preset_id, preset.id);
  }
  return failure ? failure->message : "";
}

TEST(PresetValidation, CommonFieldsComeFirst) {
  const auto base = reminders_preset("raid", "1", with_reminders(good_entry));
  EXPECT_EQ(message_of(base), "");

  struct Case {
    void (*change)(qm::PresetDefinition&);
    const char* message;
  };
  // Each change breaks one field of a preset that passes, so the message can only come from that
  // field. Blank text counts as missing for id and version. The other fields are compared exactly,
  // without trimming or folding case, which is why "optional " and "timelinereminders" are
  // refused.
  const Case cases[] = {
      {[](auto& p) { p.id = "  "; }, "preset.id is required"},
      {[](auto& p) { p.version = " \t"; }, "preset.version is required"},
      {[](auto& p) { p.enforcement = "Mandatory"; },
       "preset.enforcement must be \"mandatory\" or \"optional\" (got \"Mandatory\")"},
      {[](auto& p) { p.enforcement = "optional "; },
       "preset.enforcement must be \"mandatory\" or \"optional\" (got \"optional \")"},
      {[](auto& p) { p.target = "timelinereminders"; }, "unsupported preset.target \"timelinereminders\""},
      {[](auto& p) { p.kind = "notes"; }, "TimelineReminders presets must use kind=\"reminders\" (got \"notes\")"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one change from leaking into the next.
    qm::PresetDefinition preset = base;
    c.change(preset);
    EXPECT_EQ(message_of(preset), c.message);
  }
  qm::PresetDefinition optional = base;
  optional.enforcement = "optional";
  EXPECT_EQ(message_of(optional), "");
}

// Many payloads differ from a passing one in a single place, and the array index in a message such
// as reminders[1] counts from zero.
TEST(PresetValidation, PayloadRulesInOrder) {
  // Top-level keys are judged by presence: "settings" is refused even when null, and a null
  // audioPolicy is not the same as leaving it out. conflictWindowSeconds takes numbers and numeric
  // strings, so "15" and -0.0 pass, while -1, "NaN", "inf" and true do not. A payload that is
  // itself an array gets the same message as one whose reminders are not an array.
  const struct {
    // The ids must be positive whole numbers. A string such as "2902" is accepted, but 12.0 is
    // refused although its value is whole, and 9223372036854775808 is refused because it is one
    // more than a signed 64-bit integer can hold. A missing slot is reported as missing, whereas a
    // null slot is reported as not positive.
    std::string payload;
    // Duplicates are found by encounter, difficulty, profile and slot. No profile, "Default
    // profile" and the non-string 5 all count as the same profile, but an empty string is a
    // separate one. The check runs before the reminder body is looked at, so a repeated entry
    // whose reminder is 5 is reported as a duplicate. In a trigger, time may be negative or "NaN",
    // while duration may be absent but not null or below zero.
    std::string message;
  } cases[] = {
      {with_reminders(good_entry, R"(,"settings":null)"),
       "TimelineReminders payload must not include \"settings\"; QMW only ships reminders"},
      {with_reminders(good_entry, R"(,"anchors":{})"),
       "TimelineReminders payload must not include \"anchors\"; QMW only ships reminders"},
      {with_reminders(good_entry, R"(,"audioPolicy":null)"),
       "TimelineReminders payload.audioPolicy must be \"user-toggle\" when present"},
      {with_reminders(good_entry, R"(,"audioPolicy":"user-toggle")"), ""},
      {with_reminders(good_entry, R"(,"conflictWindowSeconds":"15")"), ""},
      {with_reminders(good_entry, R"(,"conflictWindowSeconds":-0.0)"), ""},
      {with_reminders(good_entry, R"(,"conflictWindowSeconds":-1)"),
       "TimelineReminders payload.conflictWindowSeconds must be a non-negative number"},
      {with_reminders(good_entry, R"(,"conflictWindowSeconds":"NaN")"),
       "TimelineReminders payload.conflictWindowSeconds must be a non-negative number"},
      {with_reminders(good_entry, R"(,"conflictWindowSeconds":"inf")"),
       "TimelineReminders payload.conflictWindowSeconds must be a non-negative number"},
      {with_reminders(good_entry, R"(,"conflictWindowSeconds":true)"),
       "TimelineReminders payload.conflictWindowSeconds must be a non-negative number"},
      {"[]", "TimelineReminders payload.reminders must be an array"},
      {R"({"reminders":{}})", "TimelineReminders payload.reminders must be an array"},
      {with_reminders(""), ""},
      {with_reminders(good_entry + ",5"), "reminders[1] must be an object"},
      {with_reminders(R"({"encounterID":"x","difficulty":16,"reminder":{}})"),
       "reminders[0] missing required field \"slot\""},
      {with_reminders(reminder_entry(0, 1)), "reminders[0].encounterID must be a positive number"},
      {with_reminders(reminder_entry(-3, 1)), "reminders[0].encounterID must be a positive number"},
      {with_reminders(R"({"encounterID":12.0,"difficulty":16,"slot":1,"reminder":{}})"),
       "reminders[0].encounterID must be a positive number"},
      {with_reminders(R"({"encounterID":12.5,"difficulty":16,"slot":1,"reminder":{}})"),
       "reminders[0].encounterID must be a positive number"},
      {with_reminders(R"({"encounterID":9223372036854775808,"difficulty":16,"slot":1,"reminder":{}})"),
       "reminders[0].encounterID must be a positive number"},
      {with_reminders(R"({"encounterID":1,"difficulty":"0","slot":1,"reminder":{}})"),
       "reminders[0].difficulty must be a positive number"},
      {with_reminders(R"({"encounterID":1,"difficulty":1,"slot":null,"reminder":{}})"),
       "reminders[0].slot must be a positive number"},
      {with_reminders(good_entry + "," + good_entry),
       "reminders[1] duplicates an encounter/difficulty/profile/slot already in this preset"},
      {with_reminders(good_entry + "," + reminder_entry(2902, 1, R"(,"profile":"Default profile")")),
       "reminders[1] duplicates an encounter/difficulty/profile/slot already in this preset"},
      {with_reminders(reminder_entry(2902, 1, R"(,"profile":5)") + "," + good_entry),
       "reminders[1] duplicates an encounter/difficulty/profile/slot already in this preset"},
      {with_reminders(good_entry + R"(,{"encounterID":"2902","difficulty":16,"slot":1,"reminder":5})"),
       "reminders[1] duplicates an encounter/difficulty/profile/slot already in this preset"},
      {with_reminders(good_entry + "," + reminder_entry(2902, 1, R"(,"profile":"")")), ""},
      {with_reminders(R"({"encounterID":1,"difficulty":1,"slot":1,"reminder":[]})"),
       "reminders[0].reminder must be an object"},
      {with_reminders(R"({"encounterID":1,"difficulty":1,"slot":1,"reminder":{"load":{},"display":{}}})"),
       "reminders[0].reminder missing required field \"trigger\" (TimelineReminders sanitization will prune "
       "incomplete reminders)"},
      {with_reminders(R"({"encounterID":1,"difficulty":1,"slot":1,"reminder":{"load":{},"trigger":1,"display":{}}})"),
       "reminders[0].reminder.trigger must be an object"},
      {with_reminders(
           R"({"encounterID":1,"difficulty":1,"slot":1,"reminder":{"load":{},"trigger":{"time":"abc"},"display":{}}})"),
       "reminders[0].reminder.trigger.time must be a number"},
      {with_reminders(R"({"encounterID":1,"difficulty":1,"slot":1,"reminder":{"load":{},"trigger":{},"display":{}}})"),
       "reminders[0].reminder.trigger.time must be a number"},
      {with_reminders(
           R"({"encounterID":1,"difficulty":1,"slot":1,"reminder":{"load":{},"trigger":{"time":-5},"display":{}}})"),
       ""},
      {with_reminders(
           R"({"encounterID":1,"difficulty":1,"slot":1,"reminder":{"load":{},"trigger":{"time":"NaN","duration":-0.0},"display":{}}})"),
       ""},
      {with_reminders(
           R"({"encounterID":1,"difficulty":1,"slot":1,"reminder":{"load":{},"trigger":{"time":1,"duration":-2},"display":{}}})"),
       "reminders[0].reminder.trigger.duration must be a non-negative number"},
      {with_reminders(
           R"({"encounterID":1,"difficulty":1,"slot":1,"reminder":{"load":{},"trigger":{"time":1,"duration":null},"display":{}}})"),
       "reminders[0].reminder.trigger.duration must be a non-negative number"},
  };
  for (const auto& c : cases) {
    // The payload is printed on a mismatch because many cases share the same expected message and
    // could not be told apart by it.
    EXPECT_EQ(message_of(reminders_preset("raid", "1", c.payload)), c.message) << c.payload;
  }
}

TEST(PresetValidation, TheSampleServiceOffersPresetsANewUserCanAccept) {
  // The range-based loop keeps a returned temporary alive while its presets member is walked, so
  // this works whether sample_toolkit returns a value or a reference.
  for (const qm::PresetDefinition& preset : fake_service::sample_toolkit().presets)
    EXPECT_EQ(message_of(preset), "") << preset.id;
}

}  // namespace
}  // namespace presets_tests
