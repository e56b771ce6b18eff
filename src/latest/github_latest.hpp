#pragma once
// The newest version of a package kept in a GitHub repository: the Version of its .toc on the
// branch, else the latest release's tag, else the branch and commit.
#include "base/result.hpp"
#include "common/http/http_client.hpp"
#include "install/sources/github_address.hpp"
#include "latest/latest_result.hpp"
#include "model/managed_package.hpp"

namespace qm::latest {

Result<LatestLookup> resolve_github_latest(const ManagedPackage& package, const install::GitHubRepoRef& ref,
                                           const http::Client& client);

}  // namespace qm::latest
