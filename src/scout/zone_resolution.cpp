/*
 * Tries several readings of the typed text in a fixed order: the words for the latest raid, a zone
 * number, an address, a raid alias, then a zone's name. The first two settle the matter, while an
 * address or alias that leads nowhere lets the next reading try. Except for the latest raid, a
 * result must come from the given zone list, which also supplies its name.
 */
#include "scout/zone_resolution.hpp"

#include "common/http/url.hpp"
#include "common/text/text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace qm::scout {

namespace {

// The zone that holds several raids, each named by its own segment.
constexpr std::int64_t MULTI_RAID_ZONE = 46;

// The left side is compared with the lower-cased input, so new entries must be in lower case. The
// right side is the segment stored in the result.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> RAID_ALIASES{{
    {"voidspire", "voidspire"},
    {"dreamrift", "dreamrift"},
    {"mqd", "march-on-queldanas"},
    {"march on queldanas", "march-on-queldanas"},
    {"march on quel'danas", "march-on-queldanas"},
}};

// An optional sign and ASCII digits only, within the signed 64-bit range.
std::optional<std::int64_t> decimal_integer(std::string_view text) {
  std::string_view digits = text;
  if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
  // Rules out a lone sign, a second sign as in "+-5", and trailing text.
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  // std::from_chars reads a leading minus but refuses a plus, so the plus is dropped: "+46" gives
  // 46.
  const std::string_view number = text.starts_with('+') ? digits : text;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Catches numbers out of range, such as 9223372036854775808.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

// The pointer leads into `zones`, so it must not outlive the vector or a change to it. With
// duplicate ids the first wins.
const ZoneSummary* zone_with_id(const std::vector<ZoneSummary>& zones, std::int64_t id) {
  const auto found = std::ranges::find(zones, id, &ZoneSummary::id);
  return found == zones.end() ? nullptr : &*found;
}

// None for an unlisted id. This also covers a typed "-1": it is looked up like any other number
// and does not mean the latest raid.
std::optional<ResolvedZone> listed_zone(const std::vector<ZoneSummary>& zones, std::int64_t id, std::string segment) {
  const ZoneSummary* zone = zone_with_id(zones, id);
  if (!zone) return std::nullopt;
  return ResolvedZone{zone->id, zone->name, std::move(segment)};
}

// ".../zone/{anything}/{id}[/{segment}]" on a Warcraft Logs host.
std::optional<ResolvedZone> zone_from_address(std::string_view input, const std::vector<ZoneSummary>& zones) {
  const std::optional<Url> url = parse_url(input);
  if (!url || !url->has_authority || url->host.find(kWarcraftLogsDomain) == std::string::npos) return std::nullopt;
  if (!url->path.starts_with('/')) return std::nullopt;
  // The leading "/" is dropped so that the first segment is not empty. For
  // "/zone/rankings/46/Voidspire" the segments are "zone", "rankings", "46" and "Voidspire":
  // `after` is 1, the id is read at index 2 and the raid segment at index 3, giving 46 and
  // "voidspire".
  const std::vector<std::string_view> segments = split(std::string_view(url->path).substr(1), '/');
  const auto zone = std::ranges::find(segments, std::string_view("zone"));
  const auto after = static_cast<std::size_t>(std::distance(segments.begin(), zone)) + 1;
  // Guards the index below: an id must exist two places after "zone".
  if (zone == segments.end() || segments.size() < after + 2) return std::nullopt;
  const std::optional<std::int64_t> id = decimal_integer(segments[after + 1]);
  if (!id) return std::nullopt;
  std::string segment =
      segments.size() > after + 2 ? unicode_lower(segments[after + 2]) : std::string(kDefaultRaidSegment);
  return listed_zone(zones, *id, std::move(segment));
}

}  // namespace

std::optional<ResolvedZone> resolve_zone_input(std::string_view input, const std::vector<ZoneSummary>& zones) {
  const std::string_view trimmed = trim(input);
  if (trimmed.empty()) return std::nullopt;
  const std::string lower = unicode_lower(trimmed);
  if (lower == "latest" || lower == "current") {
    return ResolvedZone{kLatestZoneId, std::string(kLatestZoneLabel), std::string(kDefaultRaidSegment)};
  }
  if (const std::optional<std::int64_t> id = decimal_integer(trimmed)) {
    // Returns even when the id is not listed, so a number is not tried as a name.
    return listed_zone(zones, *id, std::string(kDefaultRaidSegment));
  }
  if (auto zone = zone_from_address(trimmed, zones)) return zone;
  const auto alias = std::ranges::find_if(RAID_ALIASES, [&](const auto& entry) { return entry.first == lower; });
  if (alias != RAID_ALIASES.end()) {
    // "MQD" gives zone 46 with the segment "march-on-queldanas", provided that zone is listed.
    // Otherwise the text is still tried as a zone name.
    if (auto zone = listed_zone(zones, MULTI_RAID_ZONE, std::string(alias->second))) return zone;
  }
  // The whole name has to match, with case ignored for ASCII letters only. The first match in list
  // order is taken.
  const auto same_name = [&](const ZoneSummary& zone) { return equals_ignoring_ascii_case(zone.name, trimmed); };
  const auto named = std::ranges::find_if(zones, same_name);
  if (named == zones.end()) return std::nullopt;
  return ResolvedZone{named->id, named->name, std::string(kDefaultRaidSegment)};
}

}  // namespace qm::scout
