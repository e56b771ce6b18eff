/*
 * Defines one sign-up record and its JSON layout. The struct holds plain values with no checks of
 * its own; what must be present is decided in the layout below it. The roster's types nest this
 * record, so a change to a key here also changes how the full list and the answer to an attendance
 * change are read.
 */
#pragma once
// One raider's sign-up for a raid date, as the guild's web service keeps it. The app only reads
// it and hands it on to the page, so every field the service sends is passed through untouched.
#include "json/record.hpp"

#include <cstdint>
#include <string>
#include <tuple>

namespace qm::raid_signups {

// Role, availability and attendance are kept as free text, so a value new to this code passes
// through instead of failing. Equality covers every member, the timestamps included.
struct RaidSignup {
  std::string id;
  std::string raid_event_id;
  std::string discord_id;
  std::string raid_key;
  std::string raid_label;
  std::string character_name;
  std::string full_name;
  std::string realm_slug;
  std::string class_file;
  std::string spec_name;
  std::int64_t spec_id = 0;
  std::string role;
  std::string availability;
  std::string attendance;
  std::string note;
  std::string discord_name;
  std::string warcraft_logs_url;
  std::string created_at;
  std::string updated_at;

  friend bool operator==(const RaidSignup&, const RaidSignup&) = default;
};

}  // namespace qm::raid_signups

namespace qm::json {

// Three keys may be missing without failing the reading: "raidEventId", "discordId" and
// "warcraftLogsUrl". Every other key has to be there, so one sign-up lacking "note" fails.
template <>
struct Layout<raid_signups::RaidSignup> {
  static constexpr std::string_view name = "RaidSignup";
  static constexpr auto fields = std::tuple{
      field("id", &raid_signups::RaidSignup::id).required(),
      field("raidEventId", &raid_signups::RaidSignup::raid_event_id),
      field("discordId", &raid_signups::RaidSignup::discord_id),
      field("raidKey", &raid_signups::RaidSignup::raid_key).required(),
      field("raidLabel", &raid_signups::RaidSignup::raid_label).required(),
      field("characterName", &raid_signups::RaidSignup::character_name).required(),
      field("fullName", &raid_signups::RaidSignup::full_name).required(),
      field("realmSlug", &raid_signups::RaidSignup::realm_slug).required(),
      field("classFile", &raid_signups::RaidSignup::class_file).required(),
      field("specName", &raid_signups::RaidSignup::spec_name).required(),
      field("specId", &raid_signups::RaidSignup::spec_id).required(),
      field("role", &raid_signups::RaidSignup::role).required(),
      field("availability", &raid_signups::RaidSignup::availability).required(),
      field("attendance", &raid_signups::RaidSignup::attendance).required(),
      field("note", &raid_signups::RaidSignup::note).required(),
      field("discordName", &raid_signups::RaidSignup::discord_name).required(),
      field("warcraftLogsUrl", &raid_signups::RaidSignup::warcraft_logs_url),
      field("createdAt", &raid_signups::RaidSignup::created_at).required(),
      field("updatedAt", &raid_signups::RaidSignup::updated_at).required(),
  };
};

}  // namespace qm::json
