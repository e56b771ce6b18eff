#pragma once
// One raid zone of the web service's list, as the zone pickers and the zone resolution read it.
#include "json/record.hpp"

#include <cstdint>
#include <string>
#include <tuple>

namespace qm::scout {

// The zone id that stands for the latest Warcraft Logs raid zone, wherever a zone id is held or sent.
inline constexpr std::int64_t kLatestZoneId = -1;

struct ZoneSummary {
  std::int64_t id = 0;
  std::string name;
  std::uint64_t encounter_count = 0;

  friend bool operator==(const ZoneSummary&, const ZoneSummary&) = default;
};

}  // namespace qm::scout

namespace qm::json {

template <>
struct Layout<scout::ZoneSummary> {
  static constexpr std::string_view name = "ZoneSummary";
  static constexpr auto fields = std::tuple{
      field("id", &scout::ZoneSummary::id).required(),
      field("name", &scout::ZoneSummary::name).required(),
      field("encounterCount", &scout::ZoneSummary::encounter_count).required(),
  };
};

}  // namespace qm::json
