#pragma once
// A raid zone worked out from what the user typed: the id to score against, its display name,
// and the raid segment ("all" for the whole zone).
#include "json/record.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace qm {

inline constexpr std::string_view kDefaultRaidSegment = "all";
inline constexpr std::string_view kLatestZoneLabel = "Latest Warcraft Logs raid";

struct ResolvedZone {
  std::int64_t id = 0;
  std::string name;
  std::string segment;

  friend bool operator==(const ResolvedZone&, const ResolvedZone&) = default;
};

template <>
struct json::Layout<ResolvedZone> {
  static constexpr std::string_view name = "ResolvedZone";
  static constexpr auto fields = std::tuple{
      json::field("id", &ResolvedZone::id).required(),
      json::field("name", &ResolvedZone::name).required(),
      json::field("segment", &ResolvedZone::segment).required(),
  };
};

}  // namespace qm
