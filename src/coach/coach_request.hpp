#pragma once
// The one road to the coach endpoints of the guild web service: the stored session's cookie on
// every request, and every answer turned into its body text or one plain error text. The body is
// read by the record reader of its endpoint straight from the text, so a key given twice or a
// wrong type is refused as the record's own error.
#include "auth/credential_store.hpp"
#include "base/result.hpp"
#include "json/value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::coach {

inline constexpr std::string_view kNotSignedIn = "Not signed in. Sign in with Discord to use Marshal 14.";

// "404 Not Found: {body trimmed}", the part after "coach server returned " and the like.
std::string status_and_body(int status, std::string_view body);

// `method` is "GET", "POST", "PUT" or "DELETE"; `path` begins with "/v1/coach/". The body of a
// 2xx answer as text (invalid UTF-8 replaced); an empty one stands for JSON null. Nothing is retried.
Result<std::string> coach_request(auth::CredentialStore& credentials, std::string_view method, std::string_view path,
                                  const std::optional<json::Value>& body = std::nullopt);

inline Result<std::string> coach_post_json(auth::CredentialStore& credentials, std::string_view path,
                                           json::Value body) {
  return coach_request(credentials, "POST", path, std::move(body));
}

}  // namespace qm::coach
