#pragma once
// Recognising GitHub web addresses: a repository, one of its branches, or its releases page.
#include "common/http/url.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::install {

struct GitHubRepoRef {
  std::string owner;                  // as the address holds it, percent-encoded where it was
  std::string repo;                   // likewise, without one final ".git"
  std::optional<std::string> branch;  // the branch's own name, decoded from the address
  bool releasesPage = false;
};

// The host is the GitHub web site's (common/http/external_endpoints.hpp) itself, ignoring ASCII
// case; sub-domains do not count, scheme and port are not looked at.
bool is_github_host(const Url& url);

// The path without its leading "/", cut at every "/", empty pieces kept ("/" gives one empty
// piece); an address whose path does not start with "/" gives none.
std::vector<std::string> url_path_segments(const Url& url);

// "/owner/repo/tree/{branch...}" on the GitHub web host.
std::optional<GitHubRepoRef> parse_github_tree_url(const Url& url);

// Any of the repository, tree or releases forms; the text is trimmed first.
std::optional<GitHubRepoRef> parse_github_repo_ref(std::string_view text);

}  // namespace qm::install
