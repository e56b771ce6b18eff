#pragma once
// Turns what the user typed for a raid zone ("latest", a zone id, a Warcraft Logs zone page
// address, a raid name or a zone name) into a zone of the service's list.
#include "scout/resolved_zone.hpp"
#include "scout/zone_summary.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace qm::scout {

// The host text a zone page address must contain to be read as one.
inline constexpr std::string_view kWarcraftLogsDomain = "warcraftlogs.com";

// The zone the input names, or none. Makes no request.
std::optional<ResolvedZone> resolve_zone_input(std::string_view input, const std::vector<ZoneSummary>& zones);

}  // namespace qm::scout
