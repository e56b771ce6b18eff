#pragma once
// Recruit Scout's settings: the raid zones applicants are scored against (a primary one and an
// optional fallback, each with a raid segment), the difficulty that counts, and three numbers
// sent with every score request.
#include "json/record.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace qm {

struct ScoutConfig {
  std::string primary_zone_input;
  std::optional<std::int64_t> primary_zone_id;  // -1: the latest Warcraft Logs raid zone
  std::string primary_raid_segment;
  std::string fallback_zone_input;
  std::optional<std::int64_t> fallback_zone_id;  // none: no fallback
  std::string fallback_raid_segment;
  std::string parse_difficulty = "heroic";
  double threshold = 0;
  double pass_threshold = 0;
  double coverage_ratio = 0;

  friend bool operator==(const ScoutConfig&, const ScoutConfig&) = default;
};

template <>
struct json::Layout<ScoutConfig> {
  static constexpr std::string_view name = "ScoutConfig";
  static constexpr auto fields = std::tuple{
      json::field("primaryZoneInput", &ScoutConfig::primary_zone_input).required(),
      json::field("primaryZoneId", &ScoutConfig::primary_zone_id),
      json::field("primaryRaidSegment", &ScoutConfig::primary_raid_segment).required(),
      json::field("fallbackZoneInput", &ScoutConfig::fallback_zone_input).required(),
      json::field("fallbackZoneId", &ScoutConfig::fallback_zone_id),
      json::field("fallbackRaidSegment", &ScoutConfig::fallback_raid_segment).required(),
      json::field("parseDifficulty", &ScoutConfig::parse_difficulty),
      json::field("threshold", &ScoutConfig::threshold).required(),
      json::field("passThreshold", &ScoutConfig::pass_threshold).required(),
      json::field("coverageRatio", &ScoutConfig::coverage_ratio).required(),
  };
};

// "latest", -1, "all", "", none, "all", "heroic", 75.0, 50.0, 0.5.
ScoutConfig default_scout_config();

// "mythic", "normal" or "best" (also from "best_available" and "best-available"), after trimming
// and lower-casing; every other word, the empty one included, is "heroic".
std::string normalize_parse_difficulty(std::string_view difficulty);

// The settings as loading hands them on: the two obsolete stored defaults replaced by today's and
// the difficulty normalised.
ScoutConfig upgrade_loaded_scout_config(ScoutConfig config);

}  // namespace qm
