#include "scout/scout_service.hpp"

#include "scout/guild_service_request.hpp"
#include "scout/scout_server_address.hpp"

namespace qm::scout {

namespace {

constexpr std::string_view SCOUT_SIGN_IN = "Sign in with Discord as an officer to use Recruit Scout.";

}  // namespace

Result<std::vector<ZoneSummary>> fetch_scout_zones(auth::CredentialStore& store) {
  Result<http::Response> response = call_guild_service_signed_in(
      store, SCOUT_SIGN_IN, scout_server_base_url, {"GET", "/v1/scout/zones", std::nullopt, "fetching scout zones"});
  if (!response) return Failure{response.error()};
  return decode_guild_answer<std::vector<ZoneSummary>>(*response);
}

Result<ScoreResponse> score_applicants(auth::CredentialStore& store, const ScoreRequest& request) {
  Result<http::Response> response =
      call_guild_service_signed_in(store, SCOUT_SIGN_IN, scout_server_base_url,
                                   {"POST", "/v1/scout/score", json::encode(request), "scoring applicants"});
  if (!response) return Failure{response.error()};
  return decode_guild_answer<ScoreResponse>(*response);
}

}  // namespace qm::scout
