/*
 * Plain records for one scoring exchange, each with a Layout that ties its members to JSON keys
 * for the encoder and decoder. A request carries the settings once and then the characters they
 * apply to. The answer is matched to those characters by key alone, not by position.
 */
#pragma once
// What Recruit Scout sends the web service to score a batch of applicant characters, and its
// answer. The scores themselves are the service's: kept as free JSON values and passed on as they came.
#include "json/record.hpp"
#include "json/value.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::scout {

// Keys need to differ within a batch: the answer is a map, so two members with the same key would
// share one score. A member has no region of its own; the request's region covers the whole batch.
struct ScoreMember {
  std::string key;  // the caller's key for the character, echoed back as the key of its score
  std::string full_name;
  std::string realm_slug;
  std::string class_file;
  std::int64_t spec_id = 0;
  std::string role;

  friend bool operator==(const ScoreMember&, const ScoreMember&) = default;
};

// Mirrors the zone, difficulty and number fields of ScoutConfig. There the primary zone id is
// optional and here it is not, so whoever fills this in from the settings must first settle on an
// id.
struct ScoreRequest {
  std::string region;
  std::int64_t primary_zone_id = 0;
  std::string primary_raid_segment;
  // None when no fallback is set. The fallback segment is still sent then, as with the default
  // settings: no id and the segment "all".
  std::optional<std::int64_t> fallback_zone_id;
  std::string fallback_raid_segment;
  std::string parse_difficulty;
  double threshold = 0;
  double pass_threshold = 0;
  double coverage_ratio = 0;
  std::vector<ScoreMember> members;

  friend bool operator==(const ScoreRequest&, const ScoreRequest&) = default;
};

// The map sorts by key, so the order of the request's members is lost. Nothing here ensures an
// entry for each member; look a key up before using its score.
struct ScoreResponse {
  std::map<std::string, json::Value> scores;

  friend bool operator==(const ScoreResponse&, const ScoreResponse&) = default;
};

}  // namespace qm::scout

namespace qm::json {

// The quoted names are what goes over the wire. A C++ member can be renamed freely, but a changed
// key changes what the service receives.
template <>
struct Layout<scout::ScoreMember> {
  static constexpr std::string_view name = "ScoreMember";
  static constexpr auto fields = std::tuple{
      field("key", &scout::ScoreMember::key).required(),
      field("fullName", &scout::ScoreMember::full_name).required(),
      field("realmSlug", &scout::ScoreMember::realm_slug).required(),
      field("classFile", &scout::ScoreMember::class_file).required(),
      field("specId", &scout::ScoreMember::spec_id).required(),
      field("role", &scout::ScoreMember::role).required(),
  };
};

template <>
struct Layout<scout::ScoreRequest> {
  static constexpr std::string_view name = "ScoreRequest";
  static constexpr auto fields = std::tuple{
      field("region", &scout::ScoreRequest::region).required(),
      field("primaryZoneId", &scout::ScoreRequest::primary_zone_id).required(),
      field("primaryRaidSegment", &scout::ScoreRequest::primary_raid_segment).required(),
      field("fallbackZoneId", &scout::ScoreRequest::fallback_zone_id),
      field("fallbackRaidSegment", &scout::ScoreRequest::fallback_raid_segment).required(),
      field("parseDifficulty", &scout::ScoreRequest::parse_difficulty).required(),
      field("threshold", &scout::ScoreRequest::threshold).required(),
      field("passThreshold", &scout::ScoreRequest::pass_threshold).required(),
      field("coverageRatio", &scout::ScoreRequest::coverage_ratio).required(),
      field("members", &scout::ScoreRequest::members).required(),
  };
};

template <>
struct Layout<scout::ScoreResponse> {
  static constexpr std::string_view name = "ScoreResponse";
  // "scores" is required, so an answer without it is a decoding failure and not an empty result.
  static constexpr auto fields = std::tuple{
      field("scores", &scout::ScoreResponse::scores).required(),
  };
};

}  // namespace qm::json
