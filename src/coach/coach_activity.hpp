/*
 * Holds plain records and the tables that pair their members with JSON keys. A member added to a
 * record needs a row in its Layout too, or the table does not know it. The keys are strings
 * separate from the member names, so renaming a member leaves the JSON unchanged as long as its
 * key stays.
 */
#pragma once
// The coach model's activity log for a guild (tool calls, thinking, errors) and its page.
#include "json/record.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace qm::coach {

struct CoachActivityEntry {
  std::string id;
  std::string guild_slug;
  std::string kind;  // "tool-start", "tool-end", "thinking", "error", or another word
  std::string tool_name;
  std::string tool_call_id;
  std::string args_preview;
  std::string result_preview;
  bool is_error = false;
  std::string text;
  // Signed 32 bits would overflow after less than 25 days of milliseconds, hence the 64-bit type.
  std::int64_t created_at = 0;  // milliseconds since the Unix epoch
};

struct CoachActivityPage {
  std::vector<CoachActivityEntry> activity;
};

}  // namespace qm::coach

namespace qm::json {

// Has to follow the record's definition, because taking a pointer to a member needs the complete
// type.
template <>
struct Layout<coach::CoachActivityEntry> {
  static constexpr std::string_view name = "CoachActivityEntry";
  static constexpr auto fields = std::tuple{
      field("id", &coach::CoachActivityEntry::id),
      field("guildSlug", &coach::CoachActivityEntry::guild_slug),
      field("kind", &coach::CoachActivityEntry::kind),
      field("toolName", &coach::CoachActivityEntry::tool_name),
      field("toolCallId", &coach::CoachActivityEntry::tool_call_id),
      field("argsPreview", &coach::CoachActivityEntry::args_preview),
      field("resultPreview", &coach::CoachActivityEntry::result_preview),
      field("isError", &coach::CoachActivityEntry::is_error),
      field("text", &coach::CoachActivityEntry::text),
      field("createdAt", &coach::CoachActivityEntry::created_at),
  };
};

template <>
struct Layout<coach::CoachActivityPage> {
  static constexpr std::string_view name = "CoachActivityPage";
  static constexpr auto fields = std::tuple{
      field("activity", &coach::CoachActivityPage::activity),
  };
};

}  // namespace qm::json
