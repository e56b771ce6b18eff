#pragma once
// Recruit Scout's two calls to the guild's web service. Both need a stored session; the service
// decides whether it is an officer's.
#include "auth/credential_store.hpp"
#include "base/result.hpp"
#include "scout/resolved_zone.hpp"
#include "scout/score_records.hpp"
#include "scout/zone_summary.hpp"

#include <optional>
#include <string>
#include <vector>

namespace qm::scout {

// GET {scout base}/v1/scout/zones: the zones in the service's order.
Result<std::vector<ZoneSummary>> fetch_scout_zones(auth::CredentialStore& store);

// The zone the input names among the service's zones (`resolve_zone_input`); the zone list comes
// first: without it nothing is resolved, not even "latest".
Result<std::optional<ResolvedZone>> resolve_scout_zone(auth::CredentialStore& store, const std::string& input);

// POST {scout base}/v1/scout/score with the request as compact JSON.
Result<ScoreResponse> score_applicants(auth::CredentialStore& store, const ScoreRequest& request);

}  // namespace qm::scout
