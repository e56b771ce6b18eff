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

namespace qm::scout {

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

// "latest", -1, "all", "", none, "all", "heroic", 75.0, 50.0, 0.5.
ScoutConfig default_scout_config();

// "mythic", "normal" or "best" (also from "best_available" and "best-available"), after trimming
// and lower-casing; every other word, the empty one included, is "heroic".
std::string normalize_parse_difficulty(std::string_view difficulty);

// The settings as loading hands them on: the two obsolete stored defaults replaced by today's and
// the difficulty normalised.
ScoutConfig upgrade_loaded_scout_config(ScoutConfig config);

}  // namespace qm::scout

namespace qm::json {

template <>
struct Layout<scout::ScoutConfig> {
  static constexpr std::string_view name = "ScoutConfig";
  static constexpr auto fields = std::tuple{
      field("primaryZoneInput", &scout::ScoutConfig::primary_zone_input).required(),
      field("primaryZoneId", &scout::ScoutConfig::primary_zone_id),
      field("primaryRaidSegment", &scout::ScoutConfig::primary_raid_segment).required(),
      field("fallbackZoneInput", &scout::ScoutConfig::fallback_zone_input).required(),
      field("fallbackZoneId", &scout::ScoutConfig::fallback_zone_id),
      field("fallbackRaidSegment", &scout::ScoutConfig::fallback_raid_segment).required(),
      field("parseDifficulty", &scout::ScoutConfig::parse_difficulty),
      field("threshold", &scout::ScoutConfig::threshold).required(),
      field("passThreshold", &scout::ScoutConfig::pass_threshold).required(),
      field("coverageRatio", &scout::ScoutConfig::coverage_ratio).required(),
  };
};

}  // namespace qm::json
