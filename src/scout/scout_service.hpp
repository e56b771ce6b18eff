#pragma once
// Recruit Scout's two calls to the guild's web service. Both need a stored session; the service
// decides whether it is an officer's.
#include "auth/credential_store.hpp"
#include "base/result.hpp"
#include "scout/score_records.hpp"
#include "scout/zone_summary.hpp"

#include <vector>

namespace qm::scout {

// GET {scout base}/v1/scout/zones: the zones in the service's order.
Result<std::vector<ZoneSummary>> fetch_scout_zones(auth::CredentialStore& store);

// POST {scout base}/v1/scout/score with the request as compact JSON.
Result<ScoreResponse> score_applicants(auth::CredentialStore& store, const ScoreRequest& request);

}  // namespace qm::scout
