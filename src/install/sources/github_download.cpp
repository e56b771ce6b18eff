/*
 * Chooses what to download for a GitHub repository. A ZIP attached to the latest release comes
 * first, even when the address names a branch; after that comes the archive of the named branch,
 * or of the default branch. A failed release lookup counts as having no release and so leads on to
 * the branch.
 */
#include "install/sources/github_download.hpp"

#include "common/text/isolated_text.hpp"
#include "common/text/text.hpp"
#include "install/sources/github_api.hpp"
#include "install/sources/payload_name.hpp"

#include <algorithm>

namespace qm::install {
namespace {

// "main" stands in only when the answer was read but names no branch; a failed request stays a
// failure.
Result<std::string> default_branch(const GitHubRepoRef& ref, const http::Client& client) {
  return get_answer<GitHubRepository>(client, github_api_address("repos/" + ref.owner + "/" + ref.repo))
      .transform([](const GitHubRepository& repository) {
        return json::value_or(repository.default_branch, std::string("main"));
      });
}

}  // namespace

ResolvedDownload github_branch_zip_url(std::string_view owner, std::string_view repo, std::string_view branch) {
  const std::string address = github_codeload_address(std::string(owner) + "/" + std::string(repo) +
                                                      "/zip/refs/heads/" + encode_url_path(branch, true));
  // Slashes in the branch would read as folders in a file name: repository "Foo" with branch
  // "feature/x" gives "Foo-feature-x.zip".
  const std::string name = std::string(repo) + "-" + replace_all(branch, "/", "-") + ".zip";
  return {payload_file_name(name), address, std::nullopt, true};
}

std::vector<ReleaseAsset> zip_release_assets(const GitHubRelease& release) {
  std::vector<ReleaseAsset> assets;
  if (!release.assets.value) return assets;
  for (const When<GitHubReleaseAsset>& element : *release.assets.value) {
    if (!element.value) continue;
    const auto& name = element.value->name.value;
    const auto& download = element.value->browser_download_url.value;
    if (!name || !download || !unicode_lower(*name).ends_with(".zip")) continue;
    assets.push_back({*name, *download});
  }
  return assets;
}

// Smaller is better, as false sorts before true. For "Foo.zip", an asset "foo.zip" ranks (false,
// false), "MyFoo.zip" (true, false) and "Bar.zip" (true, true).
std::pair<bool, bool> release_asset_rank(std::string_view wanted, std::string_view asset_name) {
  return {!equals_ignoring_ascii_case(asset_name, wanted),
          unicode_lower(asset_name).find(unicode_lower(wanted)) == std::string::npos};
}

Result<ResolvedDownload> resolve_github_download(const ManagedPackage& package, const GitHubRepoRef& ref,
                                                 const http::Client& client) {
  if (const auto release = latest_release(client, ref.owner, ref.repo)) {
    std::vector<ReleaseAsset> assets = zip_release_assets(*release);
    if (!assets.empty()) {
      const std::optional<std::string>& wanted = package.source.release_asset;
      if (wanted && !is_blank(*wanted)) {
        // The stable sort keeps the release's order among equal ranks. The wanted name is only a
        // preference: if nothing matches, the first ZIP is still taken.
        std::stable_sort(assets.begin(), assets.end(), [&](const ReleaseAsset& a, const ReleaseAsset& b) {
          return release_asset_rank(*wanted, a.name) < release_asset_rank(*wanted, b.name);
        });
      }
      return ResolvedDownload{payload_file_name(assets.front().name), assets.front().download_url, std::nullopt, true};
    }
  }
  // An address of the releases page asks for a release, so no branch archive is put in its place.
  if (ref.releasesPage) {
    return Failure{isolated(package.name) + " could not resolve a zip asset from the latest GitHub release."};
  }
  if (ref.branch) return github_branch_zip_url(ref.owner, ref.repo, *ref.branch);
  // The extra request for the default branch is made only when the address names none.
  return default_branch(ref, client).transform([&ref](const std::string& branch) {
    return github_branch_zip_url(ref.owner, ref.repo, branch);
  });
}

}  // namespace qm::install
