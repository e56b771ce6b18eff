#pragma once
// The addresses of the outside services the add-on sources reach. Each has a built-in value and
// an environment variable that replaces it, so tests (and a mirror) can point them elsewhere:
//   QUILLMARROW_GITHUB_WEB_URL       https://github.com
//   QUILLMARROW_GITHUB_API_URL       https://api.github.com
//   QUILLMARROW_GITHUB_CODELOAD_URL  https://codeload.github.com
//   QUILLMARROW_GITHUB_RAW_URL       https://raw.githubusercontent.com
//   QUILLMARROW_CURSEFORGE_WEB_URL   https://www.curseforge.com
//   QUILLMARROW_CURSEFORGE_CDN_URL   https://mediafilez.forgecdn.net
// A value that is not an http or https address is ignored. Read anew on every call.
// They sit with the HTTP client, which sends the GitHub credential to GitHub's endpoints only.
#include "common/http/url.hpp"

namespace qm {

struct ExternalEndpoints {
  Url github_web;
  Url github_api;
  Url github_codeload;
  Url github_raw;
  Url curseforge_web;
  Url curseforge_cdn;
};

ExternalEndpoints external_endpoints();

// The host and port of one of GitHub's four endpoints: the only requests that may carry the
// GitHub credential.
bool is_github_endpoint(const Url& url);

}  // namespace qm
