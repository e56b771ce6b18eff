/*
 * Supplies the default settings and brings loaded ones up to today's rules. A zone's typed input,
 * id and segment belong together, so an upgrade that replaces an id also resets its segment.
 */
#include "scout/scout_config.hpp"

#include "common/text/text.hpp"
#include "scout/resolved_zone.hpp"
#include "scout/zone_summary.hpp"

namespace qm::scout {

namespace {

// Zone ids that earlier versions stored as defaults when the user had typed nothing.
constexpr std::int64_t OLD_PRIMARY_DEFAULT_ZONE = 46;
constexpr std::int64_t OLD_FALLBACK_DEFAULT_ZONE = 44;

}  // namespace

ScoutConfig default_scout_config() {
  // Filled by position in the member order of ScoutConfig. The three numbers at the end are all
  // doubles, so a swap would still compile.
  return {"latest", kLatestZoneId, std::string(kDefaultRaidSegment),
          "",       std::nullopt,  std::string(kDefaultRaidSegment),
          "heroic", 75.0,          50.0,
          0.5};
}

std::string normalize_parse_difficulty(std::string_view difficulty) {
  std::string word = unicode_lower(trim(difficulty));
  if (word == "mythic" || word == "normal") return word;
  if (word == "best" || word == "best_available" || word == "best-available") return "best";
  return "heroic";
}

ScoutConfig upgrade_loaded_scout_config(ScoutConfig config) {
  // Both conditions matter: a blank input shows that the id was not typed. With "46" typed, the
  // same id is the user's choice and stays.
  if (is_blank(config.primary_zone_input) && config.primary_zone_id == OLD_PRIMARY_DEFAULT_ZONE) {
    config.primary_zone_input = "latest";
    config.primary_zone_id = kLatestZoneId;
    config.primary_raid_segment = kDefaultRaidSegment;
  }
  // The old fallback default becomes no fallback at all, not another zone.
  if (is_blank(config.fallback_zone_input) && config.fallback_zone_id == OLD_FALLBACK_DEFAULT_ZONE) {
    config.fallback_zone_id.reset();
    config.fallback_raid_segment = kDefaultRaidSegment;
  }
  config.parse_difficulty = normalize_parse_difficulty(config.parse_difficulty);
  return config;
}

}  // namespace qm::scout
