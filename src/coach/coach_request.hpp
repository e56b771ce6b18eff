#pragma once
// The one road to the coach endpoints of the guild web service: the stored session's cookie on
// every request, and every answer turned into a JSON value or one plain error text.
#include "auth/credential_store.hpp"
#include "json/result.hpp"
#include "json/value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::coach {

inline constexpr std::string_view kNotSignedIn = "Not signed in. Sign in with Discord to use Marshal 14.";

// "404 Not Found: {body trimmed}", the part after "coach server returned " and the like.
std::string status_and_body(int status, std::string_view body);

// `method` is "GET", "POST", "PUT" or "DELETE"; `path` begins with "/v1/coach/". An empty 2xx
// answer is JSON null; any other 2xx answer must be one JSON document. Nothing is retried.
Result<json::Value> coach_request(CredentialStore& credentials, std::string_view method, std::string_view path,
                                  const std::optional<json::Value>& body = std::nullopt);

inline Result<json::Value> coach_post_json(CredentialStore& credentials, std::string_view path, json::Value body) {
  return coach_request(credentials, "POST", path, std::move(body));
}

}  // namespace qm::coach
