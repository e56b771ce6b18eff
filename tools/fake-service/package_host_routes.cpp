/*
 * Answers GET requests for several hosts from one table of path to answer, with a second table of
 * faults laid over it. The setters for repositories, releases, branches, files and pages all build
 * a body and end in `set_answer`, while `serve` logs each request and looks its path up in both
 * tables. One mutex guards the tables and the log, so a test may change answers while the server
 * runs. A path with neither an answer nor a fault gets a JSON 404.
 */
#include "fake-service/package_host_routes.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace fake_service {
namespace {

// Also the start of the keys for releases, branches and trees. Lookup is by exact path, so
// "/github-api/repos/ann/bags" must match the request letter for letter.
std::string repo_path(const std::string& owner, const std::string& repo) {
  return std::string(kGithubApiPrefix) + "/repos/" + owner + "/" + repo;
}

}  // namespace

PackageHostRoutes::PackageHostRoutes(FakeService& service) : service_(service) {
  // The handler keeps `this`, so the object must outlive the server's use of these routes.
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    serve(request, response);
  };
  for (const char* prefix :
       {kGithubApiPrefix, kGithubRawPrefix, kGithubCodeloadPrefix, kGithubDownloadPrefix, kCurseforgeCdnPrefix}) {
    service.server().Get(std::string(prefix) + "/.*", handler);
  }
  // Only GET requests under these patterns reach `serve`. An answer set for a path outside them is
  // stored but not sent from here.
  service.server().Get("/wow/addons/.*", handler);
}

// The values are worked out from the service's port at the time of the call, so they have to be
// read once the port is settled.
std::vector<std::pair<std::string, std::string>> PackageHostRoutes::endpoint_variables() const {
  const std::string github = github_web_url();
  const std::string curseforge = curseforge_web_url();
  return {
      {"QUILLMARROW_GITHUB_WEB_URL", github},
      {"QUILLMARROW_GITHUB_API_URL", github + kGithubApiPrefix},
      {"QUILLMARROW_GITHUB_CODELOAD_URL", github + kGithubCodeloadPrefix},
      {"QUILLMARROW_GITHUB_RAW_URL", github + kGithubRawPrefix},
      {"QUILLMARROW_CURSEFORGE_WEB_URL", curseforge},
      {"QUILLMARROW_CURSEFORGE_CDN_URL", cdn_url()},
  };
}

std::string PackageHostRoutes::github_web_url() const { return "http://localhost:" + std::to_string(service_.port()); }

std::string PackageHostRoutes::curseforge_web_url() const { return service_.base_url(); }

std::string PackageHostRoutes::cdn_url() const {
  return "http://cdn.localhost:" + std::to_string(service_.port()) + kCurseforgeCdnPrefix;
}

std::string PackageHostRoutes::release_download_url(const std::string& name) const {
  return github_web_url() + kGithubDownloadPrefix + "/" + name;
}

void PackageHostRoutes::set_answer(const std::string& path, int status, std::string body, std::string content_type) {
  std::lock_guard lock(mutex_);
  // Replaces any earlier answer for the path, a redirect included: the empty last field means no
  // Location header is sent.
  answers_[path] = Answer{status, std::move(body), std::move(content_type), {}};
}

void PackageHostRoutes::set_redirect(const std::string& path, std::string location) {
  std::lock_guard lock(mutex_);
  answers_[path] = Answer{302, {}, "text/plain", std::move(location)};
}

void PackageHostRoutes::set_fault(const std::string& path, Fault fault) {
  std::lock_guard lock(mutex_);
  // Stays until it is set to `Fault::none`. The path's answer is kept underneath and shows again
  // after that.
  faults_[path] = fault;
}

void PackageHostRoutes::set_repository(const std::string& owner, const std::string& repo,
                                       std::optional<std::string> default_branch) {
  nlohmann::json document = {{"name", repo}, {"full_name", owner + "/" + repo}, {"private", false}};
  // Without a default branch the key is left out altogether, rather than sent as null, so a client
  // can be tested on a document that lacks it.
  if (default_branch) document["default_branch"] = *default_branch;
  set_answer(repo_path(owner, repo), 200, document.dump());
}

void PackageHostRoutes::set_latest_release(const std::string& owner, const std::string& repo,
                                           std::optional<std::string> tag_name,
                                           const std::vector<ReleaseAssetEntry>& assets) {
  // The array is set up here so that a release without assets still carries an empty "assets"
  // list. A missing tag leaves "tag_name" out.
  nlohmann::json document = {{"assets", nlohmann::json::array()}, {"draft", false}};
  if (tag_name) document["tag_name"] = *tag_name;
  for (const ReleaseAssetEntry& asset : assets) {
    document["assets"].push_back(
        {{"name", asset.name}, {"browser_download_url", asset.browser_download_url}, {"size", 1}});
  }
  set_answer(repo_path(owner, repo) + "/releases/latest", 200, document.dump());
}

void PackageHostRoutes::set_branch(const std::string& owner, const std::string& repo, const std::string& encoded_branch,
                                   const std::string& commit_sha, const std::string& tree_sha,
                                   const std::vector<TreeEntry>& tree) {
  // A client reads the tree's digest at commit.commit.tree.sha here and asks for the listing under
  // that digest, so both answers must be given the same `tree_sha`.
  const nlohmann::json branch = {
      {"name", encoded_branch},
      {"commit", {{"sha", commit_sha}, {"commit", {{"tree", {{"sha", tree_sha}}}, {"message", "Sample"}}}}},
  };
  set_answer(repo_path(owner, repo) + "/branches/" + encoded_branch, 200, branch.dump());
  nlohmann::json listing = {{"sha", tree_sha}, {"tree", nlohmann::json::array()}, {"truncated", false}};
  for (const TreeEntry& entry : tree) listing["tree"].push_back({{"path", entry.path}, {"type", entry.type}});
  // Stored in a separate step from the branch answer, each under its own lock, so both should be
  // set before a client starts asking.
  set_answer(repo_path(owner, repo) + "/git/trees/" + tree_sha, 200, listing.dump());
}

void PackageHostRoutes::set_raw_file(const std::string& owner, const std::string& repo,
                                     const std::string& encoded_branch, const std::string& encoded_path,
                                     std::string content) {
  set_answer(std::string(kGithubRawPrefix) + "/" + owner + "/" + repo + "/" + encoded_branch + "/" + encoded_path, 200,
             std::move(content), "text/plain");
}

void PackageHostRoutes::set_download(const std::string& name, std::string content, bool via_redirect) {
  const std::string path = std::string(kGithubDownloadPrefix) + "/" + name;
  if (!via_redirect) {
    set_answer(path, 200, std::move(content), "application/octet-stream");
    return;
  }
  // For "bags.zip" the bytes go under "/github-downloads/objects/bags.zip" and
  // "/github-downloads/bags.zip" only redirects there. Both paths fall under the download prefix,
  // so the same handler serves them and both requests are logged.
  const std::string stored = std::string(kGithubDownloadPrefix) + "/objects/" + name;
  set_answer(stored, 200, std::move(content), "application/octet-stream");
  // The full address is fixed at this call, so the service must know its port by now. It uses the
  // service's base address rather than `github_web_url`, so the redirect can lead to another host
  // name.
  set_redirect(path, service_.base_url() + stored);
}

void PackageHostRoutes::set_page(const std::string& path, std::string html) {
  set_answer(path, 200, std::move(html), "text/html");
}

std::vector<HostRequest> PackageHostRoutes::requests() const {
  std::lock_guard lock(mutex_);
  // A copy, so the caller can go through it while new requests arrive.
  return requests_;
}

void PackageHostRoutes::clear_requests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void PackageHostRoutes::serve(const httplib::Request& request, httplib::Response& response) {
  // What an unknown path gets; the lookups below replace it.
  Answer answer{404, R"({"message":"Not Found"})", "application/json", {}};
  Fault fault = Fault::none;
  {
    // The lock covers the log and the lookups only. Answer and fault are copied out, so building
    // the response needs no lock.
    std::lock_guard lock(mutex_);
    HostRequest seen{request.get_header_value("Host"), request.path, {}, std::nullopt};
    // The path has no query, so it is cut from the raw target: "/a?x=1" gives "x=1", and a target
    // without "?" leaves it empty.
    if (const size_t query = request.target.find('?'); query != std::string::npos) {
      seen.query = request.target.substr(query + 1);
    }
    // An absent header stays nullopt, which a test can tell from one sent with an empty value.
    if (request.has_header("Authorization")) seen.authorization = request.get_header_value("Authorization");
    requests_.push_back(std::move(seen));
    if (const auto found = answers_.find(request.path); found != answers_.end()) answer = found->second;
    if (const auto found = faults_.find(request.path); found != faults_.end()) fault = found->second;
  }
  // A fault wins over the answer set for the path, and works on a path that has no answer.
  switch (fault) {
    case Fault::none:
      break;
    case Fault::not_found:
      answer = {404, R"({"message":"Not Found"})", "application/json", {}};
      break;
    case Fault::rate_limited:
      answer = {403, R"({"message":"API rate limit exceeded"})", "application/json", {}};
      // Set beside the 403 so a client can tell a used-up limit from a plain refusal.
      response.set_header("x-ratelimit-remaining", "0");
      break;
    case Fault::malformed_json:
      // The status stays 200 and the object is cut off, so the failure comes only when the body is
      // parsed.
      answer = {200, R"({"default_branch": "main",)", "application/json", {}};
      break;
  }
  response.status = answer.status;
  if (!answer.location.empty()) response.set_header("Location", answer.location);
  response.set_content(answer.body, answer.content_type);
}

}  // namespace fake_service
