#pragma once
// Timeline reminders of an accepted preset written into TimelineReminders.lua of every account:
// one managed Lua block per preset that adds the guild's reminders to LiquidRemindersSaved when
// the game loads, keeps the player's settings and anchors, skips guild reminders that overlap
// one of the player's own, and keeps guild reminders the player has edited.
#include "base/maybe_failure.hpp"
#include "base/result.hpp"
#include "model/preset_definition.hpp"
#include "presets/account_folders.hpp"
#include "presets/saved_variables_change.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::presets {

inline constexpr std::string_view kTimelineRemindersAddon = "TimelineReminders";

// The block's lines joined by line feeds, without a final one. With `audio_cues_enabled` false
// every reminder is written with its tts, sound and countdown disabled. Fails when
// payload.reminders is not an array.
Result<std::string> build_reminder_block(const PresetDefinition& preset, bool audio_cues_enabled);

// The pieces that, joined, make the file text with the preset's block put in place of its earlier
// one, or appended: views into `file_text` and `block`, so a large file is never copied.
std::vector<std::string_view> managed_block_pieces(std::string_view file_text, std::string_view block,
                                                   std::string_view preset_id);

// DJB2 (modulo 2^31) of the bytes, in lower-case hexadecimal.
std::string content_hash(std::string_view bytes);

// Each account's TimelineReminders.lua, in account order.
std::vector<std::filesystem::path> reminder_files(const std::vector<AccountSavedVariablesDir>& accounts);

// Stages each account's TimelineReminders.lua with the block in place, in account order, one
// account at a time: only one file's text is held at once, and no account's file is replaced
// here. The first read or write error's text on failure.
MaybeFailure stage_reminder_presets_lua(const std::vector<AccountSavedVariablesDir>& accounts, std::string_view block,
                                        std::string_view preset_id, StagedSavedVariables& staged);

}  // namespace qm::presets
