#pragma once
// A raid zone worked out from what the user typed: the id to score against, its display name,
// and the raid segment ("all" for the whole zone).
#include "json/record.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace qm::scout {

inline constexpr std::string_view kDefaultRaidSegment = "all";
inline constexpr std::string_view kLatestZoneLabel = "Latest Warcraft Logs raid";

struct ResolvedZone {
  std::int64_t id = 0;
  std::string name;
  std::string segment;

  friend bool operator==(const ResolvedZone&, const ResolvedZone&) = default;
};

}  // namespace qm::scout

namespace qm::json {

template <>
struct Layout<scout::ResolvedZone> {
  static constexpr std::string_view name = "ResolvedZone";
  static constexpr auto fields = std::tuple{
      field("id", &scout::ResolvedZone::id).required(),
      field("name", &scout::ResolvedZone::name).required(),
      field("segment", &scout::ResolvedZone::segment).required(),
  };
};

}  // namespace qm::json
