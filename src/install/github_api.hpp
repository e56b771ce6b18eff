#pragma once
// Requests to the GitHub REST API and raw-content host shared by the download and latest-version
// lookups.
#include "common/http_client.hpp"
#include "json/result.hpp"
#include "json/value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::install {

// "{api}/{path}", the path placed as written.
std::string github_api_address(std::string_view path);
// "{raw}/{path}", the path placed as written.
std::string github_raw_address(std::string_view path);
// "{code-load}/{path}", the path placed as written.
std::string github_codeload_address(std::string_view path);

// The JSON body of a GET answer; the client's failure text for a transport failure, a 4xx or 5xx
// status or a body that is not JSON.
Result<json::Value> get_json(const http::Client& client, const std::string& address);

// The repository's latest release: a 2xx answer whose body is JSON. Any failure is only "none".
std::optional<json::Value> latest_release(const http::Client& client, std::string_view owner, std::string_view repo);

// The member under `key` when it is a string.
std::optional<std::string> string_member(const json::Value& value, std::string_view key);

}  // namespace qm::install
