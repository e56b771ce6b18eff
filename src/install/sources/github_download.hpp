#pragma once
// The GitHub road of download resolution: the ZIP asset of the latest release, else the archive
// of a branch.
#include "base/result.hpp"
#include "common/http/http_client.hpp"
#include "install/sources/github_address.hpp"
#include "install/sources/github_answers.hpp"
#include "install/sources/resolved_download.hpp"
#include "model/managed_package.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::install {

struct ReleaseAsset {
  std::string name;
  std::string download_url;

  friend bool operator==(const ReleaseAsset&, const ReleaseAsset&) = default;
};

// The branch archive on GitHub's code-load host, named "{repo}-{branch}.zip".
ResolvedDownload github_branch_zip_url(std::string_view owner, std::string_view repo, std::string_view branch);

// The assets of a latest-release answer whose name ends in ".zip" (any case), in the API's order.
std::vector<ReleaseAsset> zip_release_assets(const GitHubRelease& release);

// Sort key of an asset against the wanted name: (not the same name, name does not contain it),
// false sorting first.
std::pair<bool, bool> release_asset_rank(std::string_view wanted, std::string_view asset_name);

Result<ResolvedDownload> resolve_github_download(const ManagedPackage& package, const GitHubRepoRef& ref,
                                                 const http::Client& client);

}  // namespace qm::install
