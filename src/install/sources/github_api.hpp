#pragma once
// Requests to the GitHub REST API and raw-content host shared by the download and latest-version
// lookups.
#include "base/result.hpp"
#include "common/http/http_client.hpp"
#include "common/http/http_errors.hpp"
#include "install/sources/github_answers.hpp"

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

// A GET answer read as `Answer` (install/sources/github_answers.hpp); an answer that is no object reads as
// one without members. The client's failure text for a transport failure or a 4xx or 5xx status,
// and its decoding failure for a body that does not read (not JSON, a key given twice).
template <class Answer>
Result<Answer> get_answer(const http::Client& client, const std::string& address) {
  const auto response = QM_TRY(client.get(address));
  if (auto status = response.status_error()) return Failure{*status};
  auto answer = json::decode<json::WhenKind<Answer>>(response.body);
  if (!answer) return Failure{http::error_text(http::ErrorKind::decode, response.url)};
  return json::value_or(*answer, Answer{});
}

// The repository's latest release: a 2xx answer that reads. Any failure is only "none".
std::optional<GitHubRelease> latest_release(const http::Client& client, std::string_view owner, std::string_view repo);

}  // namespace qm::install
