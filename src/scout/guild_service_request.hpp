#pragma once
// One request to the guild's web service for Recruit Scout and the raid sign-ups: the session
// rule, the client, and the one way an answer outside 2xx becomes an error text. Each call sends
// exactly one request: no retry, no cache, no fallback.
#include "auth/credential_store.hpp"
#include "base/result.hpp"
#include "common/http/http_client.hpp"
#include "json/codec.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm::scout {

struct GuildServiceCall {
  std::string method;                    // "GET" or "POST"
  std::string path;                      // appended to the base address: "/v1/scout/zones"
  std::optional<std::string> json_body;  // sent as "application/json"
  std::string_view action;               // "fetching scout zones", for the status error text
};

// Needs a stored session: without one fails with `sign_in_refusal` before the base address is
// worked out or anything is sent. The 2xx answer, or the failure text.
Result<http::Response> call_guild_service_signed_in(auth::CredentialStore& store, std::string_view sign_in_refusal,
                                                    const std::function<std::string()>& base_url,
                                                    const GuildServiceCall& call);

// With the session when one is stored, else through a client that carries nothing of the user's.
Result<http::Response> call_guild_service(auth::CredentialStore& store, const std::string& base_url,
                                          const GuildServiceCall& call);

// "Server returned 403 Forbidden when deleting signup: not an officer" (the body trimmed).
std::string guild_service_status_error(int status, std::string_view action, std::string_view body);

// The 2xx body read as T; an unreadable one is the client's decoding failure with the reason.
std::string guild_service_decode_error(const http::Response& response, std::string_view reason);

template <json::Decodable T>
Result<T> decode_guild_answer(const http::Response& response) {
  Result<T> decoded = json::decode<T>(response.body);
  if (!decoded) return Failure{guild_service_decode_error(response, decoded.error())};
  return decoded;
}

}  // namespace qm::scout
