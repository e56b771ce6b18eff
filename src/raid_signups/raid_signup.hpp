#pragma once
// One raider's sign-up for a raid date, as the guild's web service keeps it. The app only reads
// it and hands it on to the page, so every field the service sends is passed through untouched.
#include "json/record.hpp"

#include <cstdint>
#include <string>
#include <tuple>

namespace qm {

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

template <>
struct json::Layout<RaidSignup> {
  static constexpr std::string_view name = "RaidSignup";
  static constexpr auto fields = std::tuple{
      json::field("id", &RaidSignup::id).required(),
      json::field("raidEventId", &RaidSignup::raid_event_id),
      json::field("discordId", &RaidSignup::discord_id),
      json::field("raidKey", &RaidSignup::raid_key).required(),
      json::field("raidLabel", &RaidSignup::raid_label).required(),
      json::field("characterName", &RaidSignup::character_name).required(),
      json::field("fullName", &RaidSignup::full_name).required(),
      json::field("realmSlug", &RaidSignup::realm_slug).required(),
      json::field("classFile", &RaidSignup::class_file).required(),
      json::field("specName", &RaidSignup::spec_name).required(),
      json::field("specId", &RaidSignup::spec_id).required(),
      json::field("role", &RaidSignup::role).required(),
      json::field("availability", &RaidSignup::availability).required(),
      json::field("attendance", &RaidSignup::attendance).required(),
      json::field("note", &RaidSignup::note).required(),
      json::field("discordName", &RaidSignup::discord_name).required(),
      json::field("warcraftLogsUrl", &RaidSignup::warcraft_logs_url),
      json::field("createdAt", &RaidSignup::created_at).required(),
      json::field("updatedAt", &RaidSignup::updated_at).required(),
  };
};

}  // namespace qm
