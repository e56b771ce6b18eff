#pragma once
// Stand-ins for the add-on hosts the package sources reach: GitHub's REST API, raw-content and
// code-load hosts and release downloads, and the CurseForge web site and CDN. Each host lives
// under a path prefix of this one service (CurseForge pages at the root, as the project
// addresses need); `endpoint_variables` names the settings that point the app here. GitHub goes
// through "localhost", the CurseForge site through "127.0.0.1" and its CDN through
// "cdn.localhost", so each counts as a host of its own.
//
// Answers are set per path (without the query). Helpers build GitHub's JSON documents; switches
// make a path misbehave: not found, rate limited, a body that is not JSON, or a redirect.
#include "fake-service/fake_service.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fake_service {

inline constexpr const char* kGithubApiPrefix = "/github-api";
inline constexpr const char* kGithubRawPrefix = "/github-raw";
inline constexpr const char* kGithubCodeloadPrefix = "/github-codeload";
inline constexpr const char* kGithubDownloadPrefix = "/github-downloads";
inline constexpr const char* kCurseforgeCdnPrefix = "/forgecdn";

struct HostRequest {
  std::string host;  // the Host header
  std::string path;
  std::string query;  // without "?", empty when none
  std::optional<std::string> authorization;
};

struct ReleaseAssetEntry {
  std::string name;
  std::string browser_download_url;
};

struct TreeEntry {
  std::string path;
  std::string type = "blob";
};

class PackageHostRoutes {
 public:
  explicit PackageHostRoutes(FakeService& service);

  enum class Fault { none, not_found, rate_limited, malformed_json };

  // QUILLMARROW_GITHUB_*_URL and QUILLMARROW_CURSEFORGE_*_URL with their values for this service.
  std::vector<std::pair<std::string, std::string>> endpoint_variables() const;
  // "http://localhost:{port}": the GitHub web host the source addresses name.
  std::string github_web_url() const;
  // "http://127.0.0.1:{port}": the CurseForge web site the project addresses name.
  std::string curseforge_web_url() const;
  // "http://cdn.localhost:{port}/forgecdn": the CDN's base address.
  std::string cdn_url() const;
  // The address of a release download served here ("{github}/github-downloads/{name}").
  std::string release_download_url(const std::string& name) const;

  // Any path of the service (its prefix included), answered with `status` and `body`.
  void set_answer(const std::string& path, int status, std::string body, std::string content_type = "application/json");
  // Answers a path with a redirect (302) to `location`.
  void set_redirect(const std::string& path, std::string location);
  void set_fault(const std::string& path, Fault fault);

  // GitHub's documents, under the API prefix.
  void set_repository(const std::string& owner, const std::string& repo, std::optional<std::string> default_branch);
  void set_latest_release(const std::string& owner, const std::string& repo, std::optional<std::string> tag_name,
                          const std::vector<ReleaseAssetEntry>& assets);
  // The branch's head commit and its tree listing (found by `tree_sha`).
  void set_branch(const std::string& owner, const std::string& repo, const std::string& encoded_branch,
                  const std::string& commit_sha, const std::string& tree_sha, const std::vector<TreeEntry>& tree);
  // A file on the raw-content host; branch and path as they stand in the address.
  void set_raw_file(const std::string& owner, const std::string& repo, const std::string& encoded_branch,
                    const std::string& encoded_path, std::string content);
  // A downloadable file under the release-download prefix; with `via_redirect` the named path
  // answers with a redirect to the file's real place, as GitHub's downloads do.
  void set_download(const std::string& name, std::string content, bool via_redirect = false);
  // A CurseForge web page ("/wow/addons/{slug}" or "/wow/addons/{slug}/files/{id}").
  void set_page(const std::string& path, std::string html);

  std::vector<HostRequest> requests() const;
  void clear_requests();

 private:
  struct Answer {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::string location;
  };
  void serve(const httplib::Request& request, httplib::Response& response);

  FakeService& service_;
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, Fault> faults_;
  std::vector<HostRequest> requests_;
};

}  // namespace fake_service
