/*
 * Picks the zip to download for a GitHub repository. A zip asset of the latest release comes
 * first; without one, the branch named in the reference is used, and failing that the repository's
 * default branch. Release lookups fail silently because the branch can still serve, whereas a
 * failed default-branch lookup is reported, being the last resort.
 */
#include "install/github_download.hpp"

#include "common/case_insensitive_path.hpp"
#include "common/external_endpoints.hpp"
#include "common/http_errors.hpp"
#include "common/text.hpp"
#include "common/url.hpp"
#include "install/payload_name.hpp"

#include <algorithm>

namespace qm::install {
namespace {

std::string api_address(std::string_view path) {
  return with_appended_path(external_endpoints().github_api, path).serialize();
}

// A 2xx answer whose body is JSON; anything else is no release worth reading.
std::optional<json::Value> latest_release(const GitHubRepoRef& ref, const http::Client& client) {
  const auto response = client.get(api_address("repos/" + ref.owner + "/" + ref.repo + "/releases/latest"));
  if (!response || !response->is_success()) return std::nullopt;
  auto release = json::parse_value(response->body);
  if (!release) return std::nullopt;
  return *std::move(release);
}

// Failures of transport, status or parsing are passed on as text. A readable answer without a
// string under "default_branch" is no failure: "main" is assumed.
Result<std::string> default_branch(const GitHubRepoRef& ref, const http::Client& client) {
  const std::string address = api_address("repos/" + ref.owner + "/" + ref.repo);
  const auto response = client.get(address);
  if (!response) return Failure{response.error()};
  if (auto status = response->status_error()) return Failure{*status};
  const auto repository = json::parse_value(response->body);
  if (!repository) return Failure{http::error_text(http::ErrorKind::decode, response->url)};
  const json::Value* branch = repository->find("default_branch");
  const std::string* name = branch ? branch->get_if<std::string>() : nullptr;
  return name ? *name : std::string("main");
}

}  // namespace

ResolvedDownload github_branch_zip_url(std::string_view owner, std::string_view repo, std::string_view branch) {
  Url address = external_endpoints().github_codeload;
  address.path = "/" + std::string(owner) + "/" + std::string(repo) + "/zip/refs/heads/" +
                 encode_url_path(branch, true);
  // The address starts as a copy of the configured endpoint, so a query or fragment set there
  // would otherwise be carried into the download address.
  address.query.reset();
  address.fragment.reset();
  // A branch may contain slashes, which cannot stand in a file name: repo "Foo" with branch
  // "feature/x" gives "Foo-feature-x.zip".
  const std::string name = std::string(repo) + "-" + replace_all(branch, "/", "-") + ".zip";
  return {payload_file_name(name), address.serialize(), std::nullopt, true};
}

// Keeps the order of the release. A missing or non-array "assets" gives an empty list, which the
// caller treats like a release without zips.
std::vector<ReleaseAsset> zip_release_assets(const json::Value& release) {
  std::vector<ReleaseAsset> assets;
  const json::Value* list = release.find("assets");
  const json::Array* elements = list ? list->get_if<json::Array>() : nullptr;
  if (!elements) return assets;
  for (const json::Value& element : *elements) {
    const json::Value* name = element.find("name");
    const json::Value* download = element.find("browser_download_url");
    const std::string* name_text = name ? name->get_if<std::string>() : nullptr;
    const std::string* download_text = download ? download->get_if<std::string>() : nullptr;
    // An asset lacking a name or an address is passed over without spoiling the others; the ending
    // is matched in any case, so "Foo.ZIP" counts.
    if (!name_text || !download_text || !unicode_lower(*name_text).ends_with(".zip")) continue;
    assets.push_back({*name_text, *download_text});
  }
  return assets;
}

// Lower ranks are better, as false sorts before true. For wanted "Foo.zip", "foo.zip" ranks
// {false, false}, "My-Foo.zip" {true, false} and "Bar.zip" {true, true}.
std::pair<bool, bool> release_asset_rank(std::string_view wanted, std::string_view asset_name) {
  return {!equals_ignoring_ascii_case(asset_name, wanted),
          unicode_lower(asset_name).find(unicode_lower(wanted)) == std::string::npos};
}

Result<ResolvedDownload> resolve_github_download(const ManagedPackage& package, const GitHubRepoRef& ref,
                                                 const http::Client& client) {
  if (const auto release = latest_release(ref, client)) {
    std::vector<ReleaseAsset> assets = zip_release_assets(*release);
    if (!assets.empty()) {
      const std::optional<std::string>& wanted = package.source.release_asset;
      if (wanted && !is_blank(*wanted)) {
        // Stable, so that assets of equal rank stay in release order. The wanted name is a
        // preference, not a filter: if nothing matches, the release's first zip is still taken.
        std::stable_sort(assets.begin(), assets.end(), [&](const ReleaseAsset& a, const ReleaseAsset& b) {
          return release_asset_rank(*wanted, a.name) < release_asset_rank(*wanted, b.name);
        });
      }
      return ResolvedDownload{payload_file_name(assets.front().name), assets.front().download_url, std::nullopt,
                              true};
    }
  }
  // A reference to the releases page asks for a release, so the branch archive is not offered in
  // its place.
  if (ref.releasesPage) {
    return Failure{package.name + " could not resolve a zip asset from the latest GitHub release."};
  }
  if (ref.branch) return github_branch_zip_url(ref.owner, ref.repo, *ref.branch);
  const auto branch = default_branch(ref, client);
  if (!branch) return Failure{branch.error()};
  return github_branch_zip_url(ref.owner, ref.repo, *branch);
}

}  // namespace qm::install
