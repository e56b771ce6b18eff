/*
 * Sends Recruit Scout's requests and turns the answers into typed records. Transport, status and
 * decoding failures all travel through the same Result, so a later step runs only on success. The
 * address function itself is handed over, not its result, which lets the session check come first.
 */
#include "scout/scout_service.hpp"

#include "scout/guild_service_request.hpp"
#include "scout/scout_server_address.hpp"
#include "scout/zone_resolution.hpp"

namespace qm::scout {

namespace {

constexpr std::string_view SCOUT_SIGN_IN = "Sign in with Discord as an officer to use Recruit Scout.";

}  // namespace

Result<std::vector<ZoneSummary>> fetch_scout_zones(auth::CredentialStore& store) {
  return call_guild_service_signed_in(store, SCOUT_SIGN_IN, scout_server_base_url,
                                      {"GET", "/v1/scout/zones", std::nullopt, "fetching scout zones"})
      .and_then(decode_guild_answer<std::vector<ZoneSummary>>);
}

// Fetches the zone list anew each time. A failure means the list could not be had; a success
// holding none means the input matched no zone.
Result<std::optional<ResolvedZone>> resolve_scout_zone(auth::CredentialStore& store, const std::string& input) {
  return fetch_scout_zones(store).transform(
      [&input](const std::vector<ZoneSummary>& zones) { return resolve_zone_input(input, zones); });
}

Result<ScoreResponse> score_applicants(auth::CredentialStore& store, const ScoreRequest& request) {
  return call_guild_service_signed_in(store, SCOUT_SIGN_IN, scout_server_base_url,
                                      {"POST", "/v1/scout/score", json::encode(request), "scoring applicants"})
      .and_then(decode_guild_answer<ScoreResponse>);
}

}  // namespace qm::scout
