/*
 * Checks how a GitHub repository address becomes one downloadable ZIP. The address is first parsed
 * into owner, repository, optional branch and a mark for the releases page. The resolver then asks
 * for the latest release and picks a ZIP asset. Without one it turns to a branch archive, using
 * the branch in the address or else the repository's default, but a releases page ends in an error
 * instead. The tests prepare answers on fake hosts and compare the resolved download, and the last
 * one also follows the token through the requests.
 */
#include "install/sources/github_download.hpp"

#include "install/sources/github_address.hpp"
#include "install/sources/source_download.hpp"
#include "json/codec.hpp"
#include "support/package_host_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using fake_service::ReleaseAssetEntry;
using qm::install::GitHubRepoRef;

// The helpers build addresses from the fixture's own hosts, so expected and actual values share
// the same base.
class GitHubSources : public ::testing::Test {
 protected:
  qm::ManagedPackage package(const std::string& path, std::optional<std::string> release_asset = std::nullopt) {
    qm::ManagedPackage result;
    result.name = "Sample Addon";
    result.source.type = "githubRepository";
    result.source.url = fixture.github(path);
    result.source.release_asset = std::move(release_asset);
    return result;
  }

  // Goes through the parser first, as resolving needs its result. An address that does not parse
  // gives a failure text of its own, which no expectation here can mistake for the resolver's.
  qm::Result<qm::install::ResolvedDownload> resolve(const qm::ManagedPackage& source) {
    const auto ref = qm::install::parse_github_repo_ref(source.source.url);
    if (!ref) return qm::Failure{"no GitHub reference"};
    return qm::install::resolve_github_download(source, *ref, client);
  }

  std::string codeload(const std::string& path) const {
    return fixture.hosts.github_web_url() + fake_service::kGithubCodeloadPrefix + "/" + path;
  }

  // Declared before the client, because building a client also takes in the environment, as the
  // token test relies on.
  test_support::PackageHostFixture fixture;
  qm::http::Client client = *qm::http::build_http_client();
};

// "tree" matches in any letter case, but only a lower-case ".git" is cut off. Everything after
// "tree/" is the branch, so it may hold slashes and keeps a trailing one. Trailing slashes are
// accepted after "releases" but not after a bare repository. Query and fragment are ignored, and
// deeper release or file addresses are no repository reference.
TEST_F(GitHubSources, AddressShapes) {
  const struct {
    std::string path;
    std::optional<GitHubRepoRef> expected;
  } cases[] = {
      {"owner/repo", GitHubRepoRef{"owner", "repo", std::nullopt, false}},
      {"owner/repo.git?tab=readme#top", GitHubRepoRef{"owner", "repo", std::nullopt, false}},
      {"owner/repo.GIT", GitHubRepoRef{"owner", "repo.GIT", std::nullopt, false}},
      {"owner/repo/tree/feature/x", GitHubRepoRef{"owner", "repo", "feature/x", false}},
      {"owner/repo/TREE/main/", GitHubRepoRef{"owner", "repo", "main/", false}},
      {"owner/repo/releases//", GitHubRepoRef{"owner", "repo", std::nullopt, true}},
      {"owner/repo/", std::nullopt},
      {"owner/repo/releases/latest", std::nullopt},
      {"owner/repo/releases/download/v1/a.zip", std::nullopt},
      {"owner", std::nullopt},
      {"owner/repo/blob/main/a.lua", std::nullopt},
      {"owner/repo/tree/", std::nullopt},
  };
  for (const auto& c : cases) {
    // The added spaces check that the address is trimmed before it is parsed.
    const auto ref = qm::install::parse_github_repo_ref("  " + fixture.github(c.path) + " ");
    // Must stop on a mismatch, because the lines below read both optionals.
    ASSERT_EQ(ref.has_value(), c.expected.has_value()) << c.path;
    if (!ref) continue;
    EXPECT_EQ(ref->owner, c.expected->owner) << c.path;
    EXPECT_EQ(ref->repo, c.expected->repo) << c.path;
    EXPECT_EQ(ref->branch, c.expected->branch) << c.path;
    EXPECT_EQ(ref->releasesPage, c.expected->releasesPage) << c.path;
  }
  // The GitHub host itself only: no sub-domain, no other host.
  EXPECT_FALSE(qm::install::parse_github_repo_ref("http://www.localhost:1/owner/repo"));
  EXPECT_FALSE(qm::install::parse_github_repo_ref(fixture.curseforge("owner/repo")));
}

// The tar archive comes first in the release to show that it is passed over. Among the ZIP files
// the wanted text is compared without regard to letter case, either as the full name or as a part
// of it: "beta" finds Addon-Beta-Classic.ZIP. A blank text, or one found in no name, falls back to
// the first ZIP.
TEST_F(GitHubSources, ReleaseAssetChoice) {
  fixture.hosts.set_latest_release("owner", "repo", "v3",
                                   {{"Addon-3.tar.gz", "https://dl.example/a.tgz"},
                                    {"Alpha.zip", "https://dl.example/alpha.zip"},
                                    {"Addon-Beta-Classic.ZIP", "https://dl.example/beta.zip"}});
  const struct {
    std::optional<std::string> wanted;
    std::string expected_url;
  } cases[] = {
      {std::nullopt, "https://dl.example/alpha.zip"},
      {"beta", "https://dl.example/beta.zip"},
      {"addon-beta-classic.zip", "https://dl.example/beta.zip"},
      {"nothing like it", "https://dl.example/alpha.zip"},
      {"   ", "https://dl.example/alpha.zip"},
      {"a", "https://dl.example/alpha.zip"},  // in both names, equal to neither: API order
  };
  for (const auto& c : cases) {
    // The address names a branch, yet the release asset is chosen, so a release comes before the
    // branch.
    const auto resolved = resolve(package("owner/repo/tree/main", c.wanted));
    ASSERT_TRUE(resolved) << resolved.error();
    EXPECT_EQ(resolved->url, c.expected_url) << c.wanted.value_or("(none)");
    EXPECT_TRUE(resolved->is_zip);
  }
  // The file name keeps the spelling of the release, not that of the wanted text.
  EXPECT_EQ(resolve(package("owner/repo", "Beta"))->file_name, "Addon-Beta-Classic.ZIP");
}

TEST_F(GitHubSources, AssetsThatAreSkipped) {
  const auto release = [](std::string_view text) { return qm::json::decode<qm::install::GitHubRelease>(text); };
  // Of the five entries only the last is usable. The others are a bare number, an asset without an
  // address, one whose address is a number, and one that is not a ZIP. Such an entry is dropped
  // without spoiling the rest.
  const auto assets = qm::install::zip_release_assets(
      *release(R"({"assets":[1,{"name":"a.zip"},{"name":"b.zip","browser_download_url":7},)"
               R"({"name":"c.tar","browser_download_url":"u"},{"name":"D.Zip","browser_download_url":"d"}]})"));
  EXPECT_EQ(assets, (std::vector<qm::install::ReleaseAsset>{{"D.Zip", "d"}}));
  // An "assets" value of the wrong kind reads as an empty list, whereas a repeated key, checked
  // next, fails the whole decoding.
  EXPECT_TRUE(qm::install::zip_release_assets(*release(R"({"assets":{}})")).empty());
  EXPECT_TRUE(release(R"({"assets":[],"tag_name":"v1","assets":[]})").error().starts_with("duplicate field `assets`"));
}

TEST_F(GitHubSources, AReleaseAnswerThatDoesNotReadCountsAsNoRelease) {
  // The asset given twice under one key: not read, so the branch archive is taken instead.
  fixture.hosts.set_answer(std::string(fake_service::kGithubApiPrefix) + "/repos/owner/repo/releases/latest", 200,
                           R"({"assets":[{"name":"a.zip","browser_download_url":"https://dl.example/a.zip",)"
                           R"("name":"b.zip"}]})");
  // The repository has to be served too, because the resolver asks it for the default branch once
  // the release answer is discarded.
  fixture.hosts.set_repository("owner", "repo", "main");
  const auto resolved = resolve(package("owner/repo"));
  ASSERT_TRUE(resolved) << resolved.error();
  // Neither a.zip nor b.zip may appear: the repeated "name" makes the whole answer unreadable, not
  // just that asset.
  EXPECT_EQ(resolved->file_name, "repo-main.zip");
  // The same answer for the repository itself is the decoding failure of that request.
  fixture.hosts.set_answer(std::string(fake_service::kGithubApiPrefix) + "/repos/owner/repo", 200,
                           R"({"default_branch":"a","default_branch":"b"})");
  // The release answer set above is still in place, so the resolver again reaches the repository
  // request, where a decoding failure is reported and not passed over.
  const auto undecodable = resolve(package("owner/repo"));
  ASSERT_FALSE(undecodable);
  EXPECT_TRUE(undecodable.error().starts_with("error decoding response body")) << undecodable.error();
}

TEST_F(GitHubSources, BranchArchiveWhenNoReleaseHelps) {
  // No release at all: the default branch's archive.
  fixture.hosts.set_repository("owner", "repo", "develop");
  // No release has been set for this repository yet; the tar-only one comes further down and would
  // change what this call tests.
  auto resolved = resolve(package("owner/repo"));
  ASSERT_TRUE(resolved) << resolved.error();
  EXPECT_EQ(*resolved, (qm::install::ResolvedDownload{"repo-develop.zip", codeload("owner/repo/zip/refs/heads/develop"),
                                                      std::nullopt, true}));

  // A repository answer without a default branch means "main".
  fixture.hosts.set_repository("owner", "plain", std::nullopt);
  EXPECT_EQ(resolve(package("owner/plain"))->url, codeload("owner/plain/zip/refs/heads/main"));

  // Only tar archives in the release: the branch of a tree address, the sentence for the releases page.
  fixture.hosts.set_latest_release("owner", "repo", "v1", {{"repo.tar.gz", "https://dl.example/r.tgz"}});
  // The branch of a tree address is its own name: encoded once for the archive path, not twice.
  EXPECT_EQ(resolve(package("owner/repo/tree/feature%2Fx/y"))->url, codeload("owner/repo/zip/refs/heads/feature/x/y"));
  // "feature%2Fx/y" decodes to the branch feature/x/y. The archive path keeps those slashes, while
  // the file name turns them into dashes.
  EXPECT_EQ(resolve(package("owner/repo/tree/feature%2Fx/y"))->file_name, "repo-feature-x-y.zip");
  // The branch is decoded to "my branch" and encoded once, giving "%20". Encoding the text as
  // written would give "%2520".
  EXPECT_EQ(resolve(package("owner/repo/tree/my%20branch"))->url, codeload("owner/repo/zip/refs/heads/my%20branch"));
  EXPECT_EQ(resolve(package("owner/repo/tree/my%20branch"))->file_name, "repo-my branch.zip");
  // "%00" is left undecoded, so its percent sign is an ordinary character and is encoded as "%25".
  EXPECT_EQ(resolve(package("owner/repo/tree/odd%00name"))->url, codeload("owner/repo/zip/refs/heads/odd%2500name"))
      << "a name that would decode to a control character stays as written";
  // The same tar-only release is an error here, since someone who gave the releases page asked for
  // a release and not for a branch.
  EXPECT_EQ(resolve(package("owner/repo/releases")).error(),
            "\u2068Sample Addon\u2069 could not resolve a zip asset from the latest GitHub release.");

  // A default branch with a space: "%20" in the path, where "+" would be a plus.
  fixture.hosts.set_repository("owner", "spaced", "my branch");
  EXPECT_EQ(resolve(package("owner/spaced"))->url, codeload("owner/spaced/zip/refs/heads/my%20branch"));
}

// The address in each message is the repository's and not the one for the latest release, which
// shows which of the two failures was reported.
TEST_F(GitHubSources, FailuresOfTheRepositoryRequest) {
  const std::string repository = std::string(fake_service::kGithubApiPrefix) + "/repos/owner/repo";
  // A latest-release failure is silent; the repository request's failure is the answer.
  fixture.hosts.set_fault(repository + "/releases/latest", fake_service::PackageHostRoutes::Fault::rate_limited);
  fixture.hosts.set_fault(repository, fake_service::PackageHostRoutes::Fault::rate_limited);
  EXPECT_EQ(resolve(package("owner/repo")).error(),
            "HTTP status client error (403 Forbidden) for url (" + fixture.api("repos/owner/repo") + ")");

  // The fault on the release request stays set, so from here on only the repository's answer
  // changes.
  fixture.hosts.set_fault(repository, fake_service::PackageHostRoutes::Fault::malformed_json);
  EXPECT_EQ(resolve(package("owner/repo")).error(),
            "error decoding response body for url (" + fixture.api("repos/owner/repo") + ")");

  fixture.hosts.set_fault(repository, fake_service::PackageHostRoutes::Fault::not_found);
  EXPECT_EQ(resolve(package("owner/repo")).error(),
            "HTTP status client error (404 Not Found) for url (" + fixture.api("repos/owner/repo") + ")");
}

// The first half counts requests to both hosts and looks at the authorization of each. The second
// half follows a download that leaves the GitHub host through a redirect.
TEST_F(GitHubSources, TokenGoesToGitHubHostsOnly) {
  fixture.env.set("QUILLMARROW_GITHUB_TOKEN", " secret-token ");
  // The fixture's own client was built before the token was set, so a new one is needed. The
  // spaces around the token must not reach the header.
  const qm::http::Client with_token = *qm::http::build_http_client();
  fixture.hosts.set_repository("owner", "repo", "main");
  ASSERT_TRUE(qm::install::resolve_github_download(
      package("owner/repo"), *qm::install::parse_github_repo_ref(fixture.github("owner/repo")), with_token));

  fixture.hosts.set_page("/wow/addons/p", R"(<a href="/wow/addons/p/files/12">x</a>)");
  qm::ManagedPackage curse;
  curse.source.url = fixture.curseforge("wow/addons/p");
  // The project page links to file 12, whose page is not served, so an error is expected here. The
  // point is only to have requests sent to the CurseForge host.
  ASSERT_TRUE(qm::install::resolve_package_download(curse, with_token).error().size() > 0);

  const auto seen = fixture.hosts.requests();
  // Two requests are for GitHub, the latest release and the repository, and two for CurseForge,
  // the project page and the file page.
  ASSERT_EQ(seen.size(), 4u);
  for (const auto& request : seen) {
    // The path prefix tells the hosts apart, as the fake hosts are all served by one service.
    const bool github = request.path.starts_with(fake_service::kGithubApiPrefix);
    EXPECT_EQ(request.authorization, github ? std::optional<std::string>("Bearer secret-token") : std::nullopt)
        << request.path;
  }

  // A release asset on the GitHub host whose download redirects elsewhere loses the token there.
  fixture.hosts.clear_requests();
  // The last argument makes the download answer with a redirect to the objects path checked below.
  fixture.hosts.set_download("Addon-1.zip", "PK-bytes", true);
  fixture.hosts.set_latest_release("owner", "repo", "v1",
                                   {{"Addon-1.zip", fixture.hosts.release_download_url("Addon-1.zip")}});
  const auto asset = qm::install::resolve_github_download(
      package("owner/repo"), *qm::install::parse_github_repo_ref(fixture.github("owner/repo")), with_token);
  ASSERT_TRUE(asset) << asset.error();
  const auto payload = with_token.get(*asset->url);
  ASSERT_TRUE(payload) << payload.error();
  // The body arrives only if the client followed the redirect, so losing the token does not stop
  // the download.
  EXPECT_EQ(payload->body, "PK-bytes");
  const auto downloads = fixture.hosts.requests();
  // In order these are the release request, the download on the GitHub host and the redirected
  // one. The list was cleared above, so the indexes below start from there.
  ASSERT_EQ(downloads.size(), 3u);
  EXPECT_EQ(downloads[1].authorization, "Bearer secret-token");
  EXPECT_EQ(downloads[2].path, std::string(fake_service::kGithubDownloadPrefix) + "/objects/Addon-1.zip");
  // The authorization must be absent, not merely empty.
  EXPECT_FALSE(downloads[2].authorization);
}

}  // namespace
