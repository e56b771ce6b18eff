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

namespace qm {

struct ScoreMember {
  std::string key;  // the caller's key for the character, echoed back as the key of its score
  std::string full_name;
  std::string realm_slug;
  std::string class_file;
  std::int64_t spec_id = 0;
  std::string role;

  friend bool operator==(const ScoreMember&, const ScoreMember&) = default;
};

template <>
struct json::Layout<ScoreMember> {
  static constexpr std::string_view name = "ScoreMember";
  static constexpr auto fields = std::tuple{
      json::field("key", &ScoreMember::key).required(),
      json::field("fullName", &ScoreMember::full_name).required(),
      json::field("realmSlug", &ScoreMember::realm_slug).required(),
      json::field("classFile", &ScoreMember::class_file).required(),
      json::field("specId", &ScoreMember::spec_id).required(),
      json::field("role", &ScoreMember::role).required(),
  };
};

struct ScoreRequest {
  std::string region;
  std::int64_t primary_zone_id = 0;
  std::string primary_raid_segment;
  std::optional<std::int64_t> fallback_zone_id;
  std::string fallback_raid_segment;
  std::string parse_difficulty;
  double threshold = 0;
  double pass_threshold = 0;
  double coverage_ratio = 0;
  std::vector<ScoreMember> members;

  friend bool operator==(const ScoreRequest&, const ScoreRequest&) = default;
};

template <>
struct json::Layout<ScoreRequest> {
  static constexpr std::string_view name = "ScoreRequest";
  static constexpr auto fields = std::tuple{
      json::field("region", &ScoreRequest::region).required(),
      json::field("primaryZoneId", &ScoreRequest::primary_zone_id).required(),
      json::field("primaryRaidSegment", &ScoreRequest::primary_raid_segment).required(),
      json::field("fallbackZoneId", &ScoreRequest::fallback_zone_id),
      json::field("fallbackRaidSegment", &ScoreRequest::fallback_raid_segment).required(),
      json::field("parseDifficulty", &ScoreRequest::parse_difficulty).required(),
      json::field("threshold", &ScoreRequest::threshold).required(),
      json::field("passThreshold", &ScoreRequest::pass_threshold).required(),
      json::field("coverageRatio", &ScoreRequest::coverage_ratio).required(),
      json::field("members", &ScoreRequest::members).required(),
  };
};

struct ScoreResponse {
  std::map<std::string, json::Value> scores;

  friend bool operator==(const ScoreResponse&, const ScoreResponse&) = default;
};

template <>
struct json::Layout<ScoreResponse> {
  static constexpr std::string_view name = "ScoreResponse";
  static constexpr auto fields = std::tuple{
      json::field("scores", &ScoreResponse::scores).required(),
  };
};

}  // namespace qm
