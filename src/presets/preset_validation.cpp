/*
 * Checks a preset rule by rule and reports the first one broken, together with the preset's id.
 * validate_preset_enforcement tests the common fields and then passes on to the rules of the
 * target. Those check the payload's own keys, run each reminder through one ReminderRules object
 * that remembers the identities seen so far, and finish with the Lua size limits.
 */
#include "presets/preset_validation.hpp"

#include "base/maybe_failure.hpp"
#include "common/text/canonical_json.hpp"
#include "common/text/text.hpp"
#include "presets/json_readings.hpp"
#include "presets/payload_limits.hpp"

#include <array>
#include <cmath>
#include <set>
#include <string_view>

namespace qm::presets {
namespace {

// reminder_line falls back to the same text when it writes the entry, so the duplicate check sees
// the profile the reminder will really land in. The two must stay equal.
constexpr std::string_view kDefaultProfile = "Default profile";

// An absent number fails, and isfinite rejects NaN and infinity before the sign is looked at. Zero
// passes.
bool is_non_negative_finite(std::optional<double> number) { return number && std::isfinite(*number) && !(*number < 0); }

// The first of `keys` the object lacks.
const std::string_view* first_missing(const json::Object& object, const auto& keys) {
  // Iterates by reference because the address is returned: it points into the caller's array,
  // which must outlive its use. Only presence is tested, so a key with a null value is not
  // missing.
  for (const std::string_view& key : keys) {
    if (!object.contains(key)) return &key;
  }
  return nullptr;
}

// Holds the identities across calls, so one object must serve all reminders of a preset and no
// others.
class ReminderRules {
 public:
  MaybeFailure check(const json::Value& element, std::size_t index) {
    const std::string at = "reminders[" + std::to_string(index) + "]";
    const auto* entry = element.get_if<json::Object>();
    if (!entry) return Failure{at + " must be an object"};
    static constexpr std::array<std::string_view, 4> entry_keys = {"encounterID", "difficulty", "slot", "reminder"};
    // Must come before the reads below: positive_integer dereferences the result of find, and at()
    // expects the key to be there.
    if (const auto* missing = first_missing(*entry, entry_keys)) {
      return Failure{at + " missing required field " + quoted_text(*missing)};
    }
    const auto encounter = positive_integer(*entry, "encounterID");
    if (!encounter) return Failure{at + ".encounterID must be a positive number"};
    const auto difficulty = positive_integer(*entry, "difficulty");
    if (!difficulty) return Failure{at + ".difficulty must be a positive number"};
    const auto slot = positive_integer(*entry, "slot");
    if (!slot) return Failure{at + ".slot must be a positive number"};

    const json::Value* profile_value = element.find("profile");
    const auto* profile_text = profile_value ? profile_value->get_if<std::string>() : nullptr;
    const std::string profile = profile_text ? *profile_text : std::string(kDefaultProfile);
    // The joined text is unambiguous even if the profile contains colons, because the other three
    // parts are digits only. Encounter 7, difficulty 2, no profile and slot 1 give "7:2:Default
    // profile:1", the same as an entry that names that profile outright.
    const std::string identity =
        std::to_string(*encounter) + ":" + std::to_string(*difficulty) + ":" + profile + ":" + std::to_string(*slot);
    // insert reports false in second when the text was already in the set, which marks the later
    // of two equal entries as the duplicate.
    if (!identities_.insert(identity).second) {
      return Failure{at + " duplicates an encounter/difficulty/profile/slot already in this preset"};
    }

    const auto* reminder = entry->at("reminder").get_if<json::Object>();
    if (!reminder) return Failure{at + ".reminder must be an object"};
    static constexpr std::array<std::string_view, 3> reminder_keys = {"load", "trigger", "display"};
    if (const auto* missing = first_missing(*reminder, reminder_keys)) {
      return Failure{at + ".reminder missing required field " + quoted_text(*missing) +
                     " (TimelineReminders sanitization will prune incomplete reminders)"};
    }
    const auto* trigger = reminder->at("trigger").get_if<json::Object>();
    if (!trigger) return Failure{at + ".reminder.trigger must be an object"};
    const auto time = trigger->find("time");
    // The end test comes first so that a missing time is never dereferenced. No range is set for
    // the time here, unlike the duration.
    if (time == trigger->end() || !json_as_number(time->second))
      return Failure{at + ".reminder.trigger.time must be a number"};
    // The duration may be left out; the Lua helper QMW_TLR_Window then takes it as 0.
    const auto duration = trigger->find("duration");
    if (duration != trigger->end() && !is_non_negative_finite(json_as_number(duration->second))) {
      return Failure{at + ".reminder.trigger.duration must be a non-negative number"};
    }
    return std::nullopt;
  }

 private:
  // The key must exist in the entry. Anything json_as_integer cannot read, and any value below 1,
  // gives nothing, and the caller words the message.
  static std::optional<std::int64_t> positive_integer(const json::Object& entry, std::string_view key) {
    const auto value = json_as_integer(entry.find(key)->second);
    if (!value || *value < 1) return std::nullopt;
    return value;
  }

  std::set<std::string> identities_;
};

MaybeFailure timeline_reminders_problem(const PresetDefinition& preset) {
  // A payload key counts as present whatever its value, null included (find tells them apart).
  if (preset.kind != "reminders")
    return Failure{"TimelineReminders presets must use kind=\"reminders\" (got " + quoted_text(preset.kind) + ")"};
  for (const std::string_view key : {"settings", "anchors"}) {
    if (preset.payload.find(key)) {
      return Failure{"TimelineReminders payload must not include " + quoted_text(key) + "; QMW only ships reminders"};
    }
  }
  if (const json::Value* policy = preset.payload.find("audioPolicy")) {
    const auto* text = policy->get_if<std::string>();
    if (!text || *text != "user-toggle")
      return Failure{"TimelineReminders payload.audioPolicy must be \"user-toggle\" when present"};
  }
  if (const json::Value* window = preset.payload.find("conflictWindowSeconds")) {
    if (!is_non_negative_finite(json_as_number(*window)))
      return Failure{"TimelineReminders payload.conflictWindowSeconds must be a non-negative number"};
  }
  const json::Value* reminders = preset.payload.find("reminders");
  const auto* elements = reminders ? reminders->get_if<json::Array>() : nullptr;
  if (!elements) return Failure{"TimelineReminders payload.reminders must be an array"};
  // Declared outside the loop so that a reminder is compared with all earlier ones, not just with
  // itself.
  ReminderRules rules;
  for (std::size_t index = 0; index < elements->size(); ++index) {
    if (auto problem = rules.check((*elements)[index], index)) return problem;
  }
  // Measures the whole payload, not just the reminders, and comes last so that a malformed entry
  // is reported by its own rule first.
  return lua_payload_problem(lua::lua_table_cost(preset.payload));
}

// Turns "no problem" into "no error" and otherwise adds the preset's id, so the rules themselves
// need not know which preset they speak of.
std::optional<PresetValidationError> failure(const PresetDefinition& preset, MaybeFailure problem) {
  if (!problem) return std::nullopt;
  return PresetValidationError{preset.id, std::move(*problem)};
}

}  // namespace

// Called directly, this skips the id, version and enforcement checks; validate_preset_enforcement
// runs those first.
std::optional<PresetValidationError> validate_timeline_reminders(const PresetDefinition& preset) {
  return failure(preset, timeline_reminders_problem(preset));
}

std::optional<PresetValidationError> validate_preset_enforcement(const PresetDefinition& preset) {
  if (is_blank(preset.id)) return failure(preset, Failure{"preset.id is required"});
  if (is_blank(preset.version)) return failure(preset, Failure{"preset.version is required"});
  if (preset.enforcement != "mandatory" && preset.enforcement != "optional") {
    return failure(preset, Failure{"preset.enforcement must be \"mandatory\" or \"optional\" (got " +
                                   quoted_text(preset.enforcement) + ")"});
  }
  // The target decides which payload rules apply, so a new target needs its own branch here or it
  // ends in the failure below.
  if (preset.target == "TimelineReminders") return validate_timeline_reminders(preset);
  return failure(preset, Failure{"unsupported preset.target " + quoted_text(preset.target)});
}

}  // namespace qm::presets
