/*
 * Turns a preset's reminders into a marked block of Lua and fits that block into each account's
 * saved file. build_reminder_block joins fixed Lua helpers with one QMW_TLR_Add call per usable
 * entry; when the game loads the file, those calls add a reminder only where no overlapping one of
 * the player's stands. stage_reminder_presets_lua then stages one file per account, and
 * managed_block_pieces replaces the earlier block of the same preset id or appends a new one. The
 * text outside the markers is kept, apart from white space next to the block.
 */
#include "presets/reminder_script.hpp"

#include "common/files/whole_file.hpp"
#include "common/text/canonical_json.hpp"
#include "common/text/text.hpp"
#include "common/text/text_lists.hpp"
#include "json/number_text.hpp"
#include "lua/lua_text.hpp"
#include "lua/lua_values.hpp"
#include "presets/json_readings.hpp"
#include "presets/managed_block.hpp"

#include <cstdint>
#include <cstdio>
#include <system_error>

namespace qm::presets {
namespace {

using lua::lua_inline_value;
using lua::lua_quote_string;

// Makes sure the saved table and its reminders exist without replacing them.
constexpr std::string_view kBlockPrologue = R"lua(LiquidRemindersSaved = LiquidRemindersSaved or {}
if type(LiquidRemindersSaved) == "table" then
if LiquidRemindersSaved.reminders == nil then LiquidRemindersSaved.reminders = {} end)lua";

// The helpers the reminder lines call: conflict test against the player's own reminders and the
// find-or-create of encounter / difficulty / profile tables.
constexpr std::string_view kBlockFunctions =
    R"lua(local function QMW_TLR_IsQMW(id) return type(id) == "string" and id:match("^QMW::") end
local function QMW_TLR_RelativeSignature(reminder)
  local rel = reminder and reminder.trigger and reminder.trigger.relativeTo
  if type(rel) ~= "table" then return "pull" end
  return tostring(rel.event or "") .. ":" .. tostring(rel.value or "") .. ":" .. tostring(rel.count or 1)
end
local function QMW_TLR_Window(reminder)
  local trigger = reminder and reminder.trigger
  if type(trigger) ~= "table" or type(trigger.time) ~= "number" then return nil, nil end
  local duration = math.max(0, tonumber(trigger.duration) or 0)
  return trigger.time - duration, trigger.time
end
local function QMW_TLR_Conflicts(a, b)
  if QMW_TLR_RelativeSignature(a) ~= QMW_TLR_RelativeSignature(b) then return false end
  local aStart, aEnd = QMW_TLR_Window(a)
  local bStart, bEnd = QMW_TLR_Window(b)
  if not aStart or not bStart then return false end
  return aStart <= (bEnd + QMW_TLR_WINDOW) and bStart <= (aEnd + QMW_TLR_WINDOW)
end
local function QMW_TLR_Profile(encounterID, difficulty, profile)
  local root = LiquidRemindersSaved.reminders
  if type(root) ~= "table" then return nil end
  if root[encounterID] == nil then root[encounterID] = {} end
  if type(root[encounterID]) ~= "table" then return nil end
  local byDiff = root[encounterID]
  if byDiff[difficulty] == nil then byDiff[difficulty] = {} end
  if type(byDiff[difficulty]) ~= "table" then return nil end
  local byProfile = byDiff[difficulty]
  if byProfile[profile] == nil then byProfile[profile] = { reminders = {} } end
  if type(byProfile[profile]) ~= "table" then return nil end
  if byProfile[profile].reminders == nil then byProfile[profile].reminders = {} end
  if type(byProfile[profile].reminders) ~= "table" then return nil end
  return byProfile[profile].reminders
end
local function QMW_TLR_Add(encounterID, difficulty, profile, id, reminder)
  local reminders = QMW_TLR_Profile(encounterID, difficulty, profile)
  if not reminders then return end
  for existingId, existing in pairs(reminders) do
    if existingId ~= id and not QMW_TLR_IsQMW(existingId) and type(existing) == "table" and QMW_TLR_Conflicts(existing, reminder) then return end
  end
  if reminders[id] == nil then reminder.id = id; reminders[id] = reminder end
end)lua";

// Leaves no helper names behind in the saved file's environment.
constexpr std::string_view kBlockEpilogue = R"lua(QMW_TLR_WINDOW = nil
QMW_TLR_IsQMW = nil
QMW_TLR_RelativeSignature = nil
QMW_TLR_Window = nil
QMW_TLR_Conflicts = nil
QMW_TLR_Profile = nil
QMW_TLR_Add = nil
end)lua";

// The reminder as written: with audio cues off, tts, sound and countdown each present and disabled.
json::Value reminder_copy(const json::Value& reminder, bool audio_cues_enabled) {
  json::Value copy = reminder;
  const auto* members = copy.get_if<json::Object>();
  // A reminder that is not an object has no cues to turn off and is returned unchanged.
  if (audio_cues_enabled || !members) return copy;
  json::Object muted = *members;
  for (const char* cue : {"tts", "sound", "countdown"}) {
    // try_emplace leaves an existing cue alone, so its other settings survive and only enabled is
    // overwritten. A missing cue starts as {} and ends as {"enabled": false}.
    auto [slot, added] = muted.try_emplace(cue, json::Object{});
    if (const auto* settings = slot->second.get_if<json::Object>()) {
      json::Object disabled = *settings;
      disabled.insert_or_assign("enabled", json::Value(false));
      slot->second = json::Value(std::move(disabled));
    }
  }
  return json::Value(std::move(muted));
}

// A missing key and a value that is not an integer both give the fallback.
std::int64_t integer_or(const json::Value& entry, std::string_view key, std::int64_t fallback) {
  const json::Value* value = entry.find(key);
  return (value ? json_as_integer(*value) : std::nullopt).value_or(fallback);
}

// The QMW_TLR_Add line of one entry; nothing for entries the game could not place.
std::optional<std::string> reminder_line(const json::Value& element, std::string_view version,
                                         bool audio_cues_enabled) {
  const auto* entry = element.get_if<json::Object>();
  if (!entry || !entry->contains("reminder")) return std::nullopt;
  const std::int64_t encounter = integer_or(element, "encounterID", 0);
  const std::int64_t slot = integer_or(element, "slot", 0);
  // The fallback 0 used above fails this test as well, so a missing encounter or slot drops the
  // entry just like an invalid one.
  if (encounter < 1 || slot < 1) return std::nullopt;
  const std::int64_t difficulty = integer_or(element, "difficulty", 2);
  const json::Value* profile_value = element.find("profile");
  const auto* profile_text = profile_value ? profile_value->get_if<std::string>() : nullptr;
  const std::string profile = profile_text ? *profile_text : "Default profile";
  const json::Value copy = reminder_copy(entry->at("reminder"), audio_cues_enabled);
  // The id leaves out difficulty and profile because QMW_TLR_Profile already gives each of those
  // its own table. Version "3", encounter 7 and slot 1 give "QMW::v3::7::1"; a new version makes a
  // new id, so its reminder is not taken for the old one.
  const std::string id =
      "QMW::v" + std::string(version) + "::" + std::to_string(encounter) + "::" + std::to_string(slot);
  // The hash sits behind a Lua comment sign and covers the copy as written, after muting, so the
  // same reminder hashes differently with audio cues on and off. The call must stay on one line
  // for the comment to end where it should.
  return "QMW_TLR_Add(" + std::to_string(encounter) + ", " + std::to_string(difficulty) + ", " +
         lua_quote_string(profile) + ", " + lua_quote_string(id) + ", " + lua_inline_value(copy) + ") -- hash " +
         content_hash(canonical_json_text(copy));
}

// The text without Unicode white space at its end, or at its start.
std::string_view trim_end(std::string_view text) {
  // Relies on trim returning a view into the same text, so that the pointer difference is the
  // number of leading blanks. For "  ab " that is 2, plus the inner length 2, which keeps "  ab".
  // An all-blank text returns early, before any pointer is compared.
  const std::string_view inner = trim(text);
  if (inner.empty()) return {};
  return text.substr(0, static_cast<std::size_t>(inner.data() - text.data()) + inner.size());
}
std::string_view trim_start(std::string_view text) {
  const std::string_view inner = trim(text);
  if (inner.empty()) return {};
  return text.substr(static_cast<std::size_t>(inner.data() - text.data()));
}

// The first place at or after `from` where the marker stands as a whole line. A plain text search
// would take the markers of "raid" inside those of "raid-mythic" and leave the rest of that line
// behind as broken Lua.
std::size_t find_marker_line(std::string_view text, std::string_view marker, std::size_t from) {
  for (std::size_t at = text.find(marker, from); at != std::string_view::npos; at = text.find(marker, at + 1)) {
    const std::size_t after = at + marker.size();
    const bool starts_line = at == 0 || text[at - 1] == '\n';
    // A carriage return also ends the line, so markers are found in files with Windows line
    // endings.
    const bool ends_line = after == text.size() || text[after] == '\n' || text[after] == '\r';
    if (starts_line && ends_line) return at;
  }
  return std::string_view::npos;
}

}  // namespace

// Starts at 5381 and takes hash * 33 + byte for each byte, kept below 2^31, then writes lower-case
// hex. Empty input gives "1505"; "a" gives 5381 * 33 + 97 = 177670, written "2b606". Changing any
// step changes the hashes of unchanged reminders.
std::string content_hash(std::string_view bytes) {
  std::uint64_t hash = 5381;
  // The remainder is taken at every byte, so the product stays far below the 64-bit limit.
  for (const unsigned char byte : bytes) hash = (hash * 33 + byte) % (std::uint64_t{1} << 31);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(hash));
  return hex;
}

// The prologue opens an "if" on the saved table's type that only the epilogue closes, so the
// pieces must be joined whole and in this order. If the saved value is not a table, the block adds
// nothing. The result has no final line break; managed_block_pieces supplies it.
Result<std::string> build_reminder_block(const PresetDefinition& preset, bool audio_cues_enabled) {
  const json::Value* reminders_value = preset.payload.find("reminders");
  const auto* reminders = reminders_value ? reminders_value->get_if<json::Array>() : nullptr;
  if (!reminders) return Failure{"TimelineReminders payload.reminders must be an array"};
  const double window = conflict_window_seconds(preset.payload);

  std::string block = managed_block_start(preset.id) + "\n";
  // The version stands in a Lua line comment. A line break in it would end the comment and leave
  // the rest to be read as code.
  block += "-- version " + flatten_line_breaks(preset.version) +
           " generated by Quillmarrow desktop. Preserves anchors, settings, and overlapping user reminders.\n";
  block += kBlockPrologue;
  // Must precede the helpers: a Lua function sees only locals declared above it, so otherwise
  // QMW_TLR_Conflicts would read an empty global. With a window of 6, a new reminder at 30 with
  // duration 5 covers 25 to 30. A player's reminder at 35 without duration conflicts, since 35 <=
  // 30 + 6 and 25 <= 35 + 6, so the new one is skipped.
  block += "\nlocal QMW_TLR_WINDOW = " + json::plain_decimal_text(window) + "\n";
  block += kBlockFunctions;
  block += '\n';
  for (const json::Value& element : *reminders) {
    if (auto line = reminder_line(element, preset.version, audio_cues_enabled)) block += *line + "\n";
  }
  block += kBlockEpilogue;
  block += '\n';
  block += managed_block_end(preset.id);
  return block;
}

// Returns the new file text as views into file_text, block and string literals, to be written one
// after another. Both arguments must outlive the result; the marker strings made here are used
// only for searching.
std::vector<std::string_view> managed_block_pieces(std::string_view file_text, std::string_view block,
                                                   std::string_view preset_id) {
  const std::string_view trimmed_block = trim(block);
  const std::string start = managed_block_start(preset_id);
  // The block is written trimmed: an id ending in a blank or line break loses that blank from
  // the end marker on disk.
  const std::string end_marker = managed_block_end(preset_id);
  const std::string_view end = trim_end(end_marker);
  const std::size_t begin_at = find_marker_line(file_text, start, 0);
  // Searching from the start marker ignores an end marker that stands above it.
  const std::size_t end_at = begin_at == std::string_view::npos ? begin_at : find_marker_line(file_text, end, begin_at);
  if (end_at != std::string_view::npos) {
    // White space on both sides of the old block is cut and fixed breaks are put back, so repeated
    // writes do not pile up blank lines. "A", old block, "B" becomes "A", a blank line, the new
    // block and "B" on the next line.
    const std::string_view after = trim_start(file_text.substr(end_at + end.size()));
    std::vector<std::string_view> pieces = {trim_end(file_text.substr(0, begin_at)), "\n\n", trimmed_block, "\n",
                                            after};
    // With nothing after the block, the break that follows the block already ends the file.
    if (!after.empty() && !after.ends_with('\n')) pieces.push_back("\n");
    return pieces;
  }
  // Without a matching pair of markers the block goes to the end of the file, after one blank
  // line. A blank file receives the block alone.
  const std::string_view before = trim_end(file_text);
  if (before.empty()) return {trimmed_block, "\n"};
  return {before, "\n\n", trimmed_block, "\n"};
}

// One path per account, in the order given; whether the file exists is left to the caller.
std::vector<std::filesystem::path> reminder_files(const std::vector<AccountSavedVariablesDir>& accounts) {
  std::vector<std::filesystem::path> files;
  files.reserve(accounts.size());
  for (const AccountSavedVariablesDir& account : accounts) {
    files.push_back(saved_variables_file(account.saved_variables_dir, kTimelineRemindersAddon));
  }
  return files;
}

MaybeFailure stage_reminder_presets_lua(const std::vector<AccountSavedVariablesDir>& accounts, std::string_view block,
                                        std::string_view preset_id, StagedSavedVariables& staged) {
  for (const std::filesystem::path& file : reminder_files(accounts)) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
      // A new file holds no earlier block to look for, so the block is placed directly behind the
      // line that creates the saved table.
      const std::string_view pieces[] = {"LiquidRemindersSaved = LiquidRemindersSaved or {}\n\n", trim(block), "\n"};
      QM_TRY(staged.stage(file, pieces));
      continue;
    }
    const Result<std::string> existing = read_utf8_file(file);
    // Existing text that cannot be read stops the run instead of being replaced. Files staged for
    // earlier accounts remain in staged, so the caller must act on the failure.
    if (!existing) return Failure{existing.error()};
    // The pieces point into existing, which therefore has to live until stage returns.
    QM_TRY(staged.stage(file, managed_block_pieces(*existing, block, preset_id)));
  }
  return std::nullopt;
}

}  // namespace qm::presets
