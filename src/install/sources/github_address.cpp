/*
 * Reads GitHub web addresses into owner, repository and, where given, branch. Text enters through
 * parse_github_repo_ref, which tries the branch form first and then the releases page or the bare
 * repository. Pages of another kind, such as "/owner/repo/issues", give nothing, and so does an
 * empty owner or repository name.
 */
#include "install/sources/github_address.hpp"

#include "common/http/external_endpoints.hpp"
#include "common/http/url.hpp"
#include "common/text/text.hpp"
#include "common/text/utf8.hpp"

namespace qm::install {
namespace {

// A segment that is only ".git" becomes empty, which both parsers then refuse.
std::string repo_name(std::string_view segment) {
  if (segment.size() >= 4 && segment.substr(segment.size() - 4) == ".git") {
    segment.remove_suffix(4);
  }
  return std::string(segment);
}

// Reading bytes as unsigned matters: with a signed char, every byte of a non-ASCII UTF-8 character
// would be negative and count as below 0x20.
bool has_control_character(std::string_view text) {
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// Lets "releases/" pass like "releases", while "releases/tag/v1" does not. With no segments left
// from `index` on, the answer is true.
bool all_empty_after(const std::vector<std::string>& segments, size_t index) {
  for (size_t i = index; i < segments.size(); ++i) {
    if (!segments[i].empty()) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> url_path_segments(const Url& url) {
  std::vector<std::string> segments;
  if (url.path.empty() || url.path.front() != '/') return segments;
  for (std::string_view piece : split(std::string_view(url.path).substr(1), '/')) {
    segments.emplace_back(piece);
  }
  return segments;
}

bool is_github_host(const Url& url) {
  return !url.host.empty() && equals_ignoring_ascii_case(url.host, external_endpoints().github_web.host);
}

std::optional<GitHubRepoRef> parse_github_tree_url(const Url& url) {
  if (!is_github_host(url)) return std::nullopt;
  const std::vector<std::string> segments = url_path_segments(url);
  if (segments.size() < 4 || !equals_ignoring_ascii_case(segments[2], "tree")) return std::nullopt;
  // The branch starts as an empty string, not as nothing, because the loop below appends through
  // the optional.
  GitHubRepoRef ref{segments[0], repo_name(segments[1]), std::string{}, false};
  // A branch name may hold slashes, so all remaining segments are joined again:
  // "/owner/repo/tree/feature/x" gives "feature/x". An address ending in "/tree/" leaves the
  // branch empty and is refused below.
  for (size_t i = 3; i < segments.size(); ++i) {
    if (i > 3) ref.branch->push_back('/');
    ref.branch->append(segments[i]);
  }
  if (ref.owner.empty() || ref.repo.empty() || ref.branch->empty()) return std::nullopt;
  // The branch's own name: the address holds it encoded, and every request encodes it again. A
  // name that would decode to control characters or to no UTF-8 text stays as written.
  if (std::string decoded = percent_decode(*ref.branch); is_valid_utf8(decoded) && !has_control_character(decoded))
    ref.branch = std::move(decoded);
  return ref;
}

std::optional<GitHubRepoRef> parse_github_repo_ref(std::string_view text) {
  const std::optional<Url> url = parse_url(trim(text));
  if (!url || !is_github_host(*url)) return std::nullopt;
  if (auto tree = parse_github_tree_url(*url)) return tree;

  const std::vector<std::string> segments = url_path_segments(*url);
  const bool releases =
      segments.size() >= 3 && equals_ignoring_ascii_case(segments[2], "releases") && all_empty_after(segments, 3);
  if (!releases && segments.size() != 2) return std::nullopt;
  GitHubRepoRef ref{segments[0], repo_name(segments[1]), std::nullopt, releases};
  if (ref.owner.empty() || ref.repo.empty()) return std::nullopt;
  return ref;
}

}  // namespace qm::install
