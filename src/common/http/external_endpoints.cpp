/*
 * Builds the set of service addresses, taking each from its environment variable or else from a
 * built-in one, and tells whether an address belongs to GitHub. That test uses the same set, so an
 * override changes which host and port count as GitHub's.
 */
#include "common/http/external_endpoints.hpp"

#include "common/environment.hpp"

namespace qm {
namespace {

Url endpoint(const char* variable, const char* built_in) {
  if (const auto value = read_environment(variable, EnvironmentValue::trimmed_text)) {
    auto url = parse_url(*value);
    if (url && (url->scheme == "http" || url->scheme == "https") && !url->host.empty()) return *url;
  }
  // The dereference relies on each built-in literal being an address that parses.
  return *parse_url(built_in);
}

}  // namespace

ExternalEndpoints external_endpoints() {
  return {
      endpoint("QUILLMARROW_GITHUB_WEB_URL", "https://github.com"),
      endpoint("QUILLMARROW_GITHUB_API_URL", "https://api.github.com"),
      endpoint("QUILLMARROW_GITHUB_CODELOAD_URL", "https://codeload.github.com"),
      endpoint("QUILLMARROW_GITHUB_RAW_URL", "https://raw.githubusercontent.com"),
      endpoint("QUILLMARROW_CURSEFORGE_WEB_URL", "https://www.curseforge.com"),
      endpoint("QUILLMARROW_CURSEFORGE_CDN_URL", "https://mediafilez.forgecdn.net"),
  };
}

bool is_github_endpoint(const Url& url) {
  const ExternalEndpoints endpoints = external_endpoints();
  for (const Url* github :
       {&endpoints.github_web, &endpoints.github_api, &endpoints.github_codeload, &endpoints.github_raw})
    if (same_host_and_port(url, *github)) return true;
  return false;
}

}  // namespace qm
