/*
 * Builds addresses on the configured GitHub hosts and looks up a repository's latest release. The
 * three address functions differ only in the endpoint they hand to address_on.
 */
#include "install/sources/github_api.hpp"

#include "common/http/external_endpoints.hpp"
#include "common/http/url.hpp"

namespace qm::install {
namespace {

// Works on its own copy of the endpoint. "a/b?x=1" on a base path "/v/" gives the path "/v/a/b"
// and the query "x=1"; the base's own query and fragment are dropped.
std::string address_on(Url base, std::string_view path) {
  std::string_view head = base.path;
  while (head.ends_with('/')) head.remove_suffix(1);
  const size_t query = path.find('?');
  base.path = std::string(head) + "/" + std::string(path.substr(0, query));
  if (query == std::string_view::npos) {
    base.query.reset();
  } else {
    base.query = std::string(path.substr(query + 1));
  }
  base.fragment.reset();
  return base.serialize();
}

}  // namespace

std::string github_api_address(std::string_view path) { return address_on(external_endpoints().github_api, path); }

std::string github_raw_address(std::string_view path) { return address_on(external_endpoints().github_raw, path); }

std::string github_codeload_address(std::string_view path) {
  return address_on(external_endpoints().github_codeload, path);
}

std::optional<GitHubRelease> latest_release(const http::Client& client, std::string_view owner, std::string_view repo) {
  const auto response =
      client.get(github_api_address("repos/" + std::string(owner) + "/" + std::string(repo) + "/releases/latest"));
  if (!response || !response->is_success()) return std::nullopt;
  auto release = json::decode<json::WhenKind<GitHubRelease>>(response->body);
  if (!release) return std::nullopt;
  // Valid JSON that is no object gives a release without members, which to the caller looks like
  // one without assets.
  return json::value_or(*release, GitHubRelease{});
}

}  // namespace qm::install
