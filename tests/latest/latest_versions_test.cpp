/*
 * Runs the check for newer package versions against simulated GitHub and CurseForge hosts and
 * compares the manifest, updates and warnings that come back. A test first registers repositories,
 * pages or faults with the hosts, then passes packages to the resolver, and may finally read the
 * recorded requests. Hosts must be set up before the run, since the requests are made during it. A
 * package that cannot be resolved must leave a warning and its old entry without stopping the
 * others.
 */
#include "latest/latest_versions.hpp"

#include "json/codec.hpp"
#include "support/package_host_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using fake_service::PackageHostRoutes;
using qm::latest::LatestResult;
using qm::latest::PackageUpdate;

// Its first seven digits, 0123456, appear in the version made up for a branch without a release.
constexpr const char* kSha = "0123456789abcdef0123456789abcdef01234567";

// googletest builds a new object of this class for each test, so routes and recorded requests do
// not carry over.
class LatestVersions : public ::testing::Test {
 protected:
  // The name differs from the id so that a result shows which of the two it used: updates carry
  // the id, warnings the name. The version 0.9 is lower than the ones the hosts offer.
  qm::ManagedPackage package(const std::string& id, const std::string& type, const std::string& url) const {
    qm::ManagedPackage result;
    result.id = id;
    result.name = id + " Name";
    result.version = "0.9";
    result.source.type = type;
    result.source.url = url;
    return result;
  }

  // A repository on branch "main" whose tree holds `toc_paths`; the first one is served with `toc`.
  void repository(const std::string& repo, const std::vector<std::string>& toc_paths, const std::string& toc) {
    fixture.hosts.set_repository("owner", repo, "main");
    // A folder and a file that is no .toc are in the listing from the start, so the resolver has
    // to filter even when `toc_paths` is empty.
    std::vector<fake_service::TreeEntry> tree{{"Libs", "tree"}, {"README.md"}};
    for (const std::string& path : toc_paths) tree.push_back({path});
    fixture.hosts.set_branch("owner", repo, "main", kSha, "tree-" + repo, tree);
    // Guards front(), which must not be called on an empty list. Further paths are listed in the
    // tree but have no content behind them.
    if (!toc_paths.empty()) fixture.hosts.set_raw_file("owner", repo, "main", toc_paths.front(), toc);
  }

  // The time stamp is fixed so that a test can tell whether resolving changed it.
  LatestResult run(std::vector<qm::ManagedPackage> packages) {
    qm::ManifestDocument manifest;
    manifest.name = "Guild";
    manifest.generated_at = "2026-01-01T00:00:00+00:00";
    manifest.packages = std::move(packages);
    return qm::latest::resolve_latest_versions(manifest);
  }

  test_support::PackageHostFixture fixture;
};

TEST_F(LatestVersions, GitHubTocVersionWinsOverTheReleaseTag) {
  repository("repo", {"MyAddon/MyAddon.toc"}, "## Interface: 110002, 110100\r\n## Version:  1.4.2 \r\nCore.lua\r\n");
  fixture.hosts.set_latest_release("owner", "repo", "v9.9.9", {});
  qm::ManagedPackage addon = package("MyAddon", "directzip", fixture.github("owner/repo"));
  // Set to show that a new version leaves the recorded hash alone.
  addon.sha256 = "kept";

  const LatestResult result = run({addon});
  // The streamed part is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  ASSERT_EQ(result.updates.size(), 1u);
  EXPECT_EQ(result.updates[0], (PackageUpdate{"MyAddon", "0.9", "1.4.2", "GitHub owner/repo@main"}));
  const qm::ManagedPackage& updated = result.manifest.packages.at(0);
  EXPECT_EQ(updated.version, "1.4.2");
  // The .toc lists two interfaces, 110002 and 110100, and the package takes 110100.
  EXPECT_EQ(updated.required_interface, 110100);
  EXPECT_EQ(updated.sha256, "kept");
  EXPECT_EQ(result.manifest.generated_at, "2026-01-01T00:00:00+00:00");
  EXPECT_FALSE(result.checked_at.empty());

  // Repository, branch, tree (recursive), raw file, release: all GitHub, in that order.
  std::vector<std::string> paths;
  // The question mark is added even without a query, which is why the expected paths without one
  // end in it.
  for (const auto& request : fixture.hosts.requests()) paths.push_back(request.path + "?" + request.query);
  EXPECT_EQ(paths,
            (std::vector<std::string>{"/github-api/repos/owner/repo?", "/github-api/repos/owner/repo/branches/main?",
                                      "/github-api/repos/owner/repo/git/trees/tree-repo?recursive=1",
                                      "/github-raw/owner/repo/main/MyAddon/MyAddon.toc?",
                                      "/github-api/repos/owner/repo/releases/latest?"}));
}

TEST_F(LatestVersions, GitHubFallbacksWithoutAUsableToc) {
  // A placeholder version falls back to the release tag, trimmed.
  repository("tagged", {"Tagged.toc"}, "## Version: @project-version@\n## Interface: none\n");
  // The blanks around the tag are there to be trimmed: the update below reads `v2.0`.
  fixture.hosts.set_latest_release("owner", "tagged", " v2.0 ", {});
  // No .toc and no release: the branch and the short commit.
  repository("bare", {}, "");
  qm::ManagedPackage tagged = package("Tagged", "githubRepository", fixture.github("owner/tagged"));
  // The .toc gives `none` as its interface, which is not a number, so this earlier value has to
  // survive.
  tagged.required_interface = 100207;

  const LatestResult result = run({tagged, package("Bare", "external", fixture.github("owner/bare/tree/main"))});
  ASSERT_EQ(result.updates.size(), 2u);
  EXPECT_EQ(result.updates[0].latest_version, "v2.0");
  EXPECT_EQ(result.manifest.packages[0].required_interface, 100207);
  // Branch, hyphen and the first seven digits of the commit.
  EXPECT_EQ(result.updates[1].latest_version, "main-0123456");
  EXPECT_EQ(result.updates[1].source_label, "GitHub owner/bare@main");
}

TEST_F(LatestVersions, ABranchFromATreeAddressIsEncodedOnce) {
  // The service sees the paths decoded: a branch encoded twice would arrive as "my%20branch".
  fixture.hosts.set_branch("owner", "spaced", "my branch", kSha, "tree-spaced", {{"Spaced.toc"}});
  fixture.hosts.set_raw_file("owner", "spaced", "my branch", "Spaced.toc", "## Version: 3.1\n");
  // `%20` in the address has to be decoded to a blank before the path is encoded for the request.
  // The label in the update shows the decoded name. No default branch is set up, because the
  // address already names one.
  const LatestResult result = run({package("Spaced", "external", fixture.github("owner/spaced/tree/my%20branch"))});
  ASSERT_TRUE(result.warnings.empty()) << result.warnings.front();
  ASSERT_EQ(result.updates.size(), 1u);
  EXPECT_EQ(result.updates[0], (PackageUpdate{"Spaced", "0.9", "3.1", "GitHub owner/spaced@my branch"}));
}

TEST_F(LatestVersions, GitHubFailuresBecomeWarnings) {
  fixture.hosts.set_repository("owner", "nocommit", "main");
  // The request succeeds but its body lacks the commit, so the failure has to come from reading
  // the answer and not from the status.
  fixture.hosts.set_answer("/github-api/repos/owner/nocommit/branches/main", 200, R"({"name":"main"})");
  fixture.hosts.set_repository("owner", "limited", "main");
  // The fault sits on the repository request, the first one made for this package, and reaches the
  // warning as a 403 status.
  fixture.hosts.set_fault("/github-api/repos/owner/limited", PackageHostRoutes::Fault::rate_limited);

  const qm::ManagedPackage no_commit = package("NoCommit", "external", fixture.github("owner/nocommit"));
  const qm::ManagedPackage limited = package("Limited", "external", fixture.github("owner/limited"));
  const LatestResult result = run({no_commit, limited});
  EXPECT_TRUE(result.updates.empty());
  // Both packages come back exactly as they went in.
  EXPECT_EQ(result.manifest.packages, (std::vector<qm::ManagedPackage>{no_commit, limited}));
  // U+2068 and U+2069 isolate the name, so that one written right to left does not reorder the
  // rest of the message on display.
  EXPECT_EQ(result.warnings,
            (std::vector<std::string>{
                "\u2068NoCommit Name\u2069: latest check failed: GitHub branch response missing commit.",
                "\u2068Limited Name\u2069: latest check failed: HTTP status client error (403 Forbidden) for url (" +
                    fixture.api("repos/owner/limited") + ")"}));
}

// Each package takes two steps: its project page gives the link with the file id, and that file's
// page gives the version, archive name and game version. Marked has a heading to read, Named only
// an archive name, Plain neither. NoLink stops at the first page, and Gone has no page at all.
TEST_F(LatestVersions, CurseForgeFilePages) {
  fixture.hosts.set_page("/wow/addons/marked", R"(<a href="/wow/addons/marked/files/4001">Latest</a>)");
  fixture.hosts.set_page("/wow/addons/marked/files/4001", "<h1>## 3.1.0-beta</h1><p>Marked-3.1.0.zip</p><p>11.0.2</p>");
  fixture.hosts.set_page("/wow/addons/named", R"(<a href="/wow/addons/named/files/4002">Latest</a>)");
  fixture.hosts.set_page("/wow/addons/named/files/4002", "<p>Named_v2.5.zip</p><p>for 10.2.7 and 11.0.5</p>");
  fixture.hosts.set_page("/wow/addons/plain", R"(<a href="/wow/addons/plain/files/4003">Latest</a>)");
  fixture.hosts.set_page("/wow/addons/plain/files/4003", "<p>nothing to read</p>");
  fixture.hosts.set_page("/wow/addons/nolink", "<p>no files</p>");

  qm::ManagedPackage marked = package("Marked", "curseforgefile", fixture.curseforge("wow/addons/marked"));
  marked.source.project_id = "77";
  // An old archive name that the one found on the file page has to replace, while the project id
  // set above stays.
  marked.source.release_asset = "old.zip";
  const LatestResult result = run({marked, package("Named", "external", fixture.curseforge("wow/addons/named")),
                                   package("Plain", "external", fixture.curseforge("wow/addons/plain")),
                                   package("NoLink", "external", fixture.curseforge("wow/addons/nolink")),
                                   package("Gone", "external", fixture.curseforge("wow/addons/gone"))});

  // Five packages give three updates. The list of updates skips failures while the manifest keeps
  // each package; the two indexes agree below only because the failing packages come last.
  ASSERT_EQ(result.updates.size(), 3u);
  EXPECT_EQ(result.updates[0], (PackageUpdate{"Marked", "0.9", "3.1.0-beta", "CurseForge latest file"}));
  const qm::PackageSource& marked_source = result.manifest.packages[0].source;
  EXPECT_EQ(marked_source.project_id, "77");
  EXPECT_EQ(marked_source.file_id, "4001");
  EXPECT_EQ(marked_source.release_asset, "Marked-3.1.0.zip");
  EXPECT_EQ(result.manifest.packages[0].required_interface, 110002);

  EXPECT_EQ(result.updates[1].latest_version, "v2.5");
  // Two game versions stand on the page, 10.2.7 and then 11.0.5; the number comes from 10.2.7.
  EXPECT_EQ(result.manifest.packages[1].required_interface, 100207);

  // Nothing to read keeps the version but still records the file.
  EXPECT_EQ(result.updates[2], (PackageUpdate{"Plain", "0.9", "0.9", "CurseForge latest file"}));
  EXPECT_EQ(result.manifest.packages[2].source.file_id, "4003");
  EXPECT_FALSE(result.manifest.packages[2].source.release_asset.has_value());

  EXPECT_EQ(result.warnings,
            (std::vector<std::string>{
                "\u2068NoLink Name\u2069: latest check failed: Could not read latest CurseForge file id.",
                "\u2068Gone Name\u2069: latest check failed: HTTP status client error (404 Not Found) for url (" +
                    fixture.curseforge("wow/addons/gone") + ")"}));
  // None of the page requests may carry an authorization header.
  for (const auto& request : fixture.hosts.requests()) EXPECT_FALSE(request.authorization) << request.path;
}

TEST_F(LatestVersions, PackagesTheCheckLeavesAlone) {
  repository("spaced", {"Spaced.toc"}, "## Version: 5\n");
  // The type is compared without regard to case, so `BundledAddon` is left alone despite its
  // GitHub address. The other two are skipped for their address: `directzip` with a GitHub address
  // is looked up in the first test.
  const std::vector<qm::ManagedPackage> packages{
      package("Shipped", "BundledAddon", fixture.github("owner/shipped")),
      package("Direct", "directzip", "https://example.com/Direct.zip"),
      package("Empty", "external", ""),
  };
  const LatestResult untouched = run(packages);
  EXPECT_EQ(untouched.manifest.packages, packages);
  EXPECT_TRUE(untouched.updates.empty());
  EXPECT_TRUE(untouched.warnings.empty());
  // Being left alone means that no request is made, not merely that nothing changes.
  EXPECT_TRUE(fixture.hosts.requests().empty());

  // A blank before the word makes it an ordinary type.
  const LatestResult looked_up = run({package("Spaced", " bundledaddon", fixture.github("owner/spaced"))});
  ASSERT_EQ(looked_up.updates.size(), 1u);
  EXPECT_EQ(looked_up.updates[0].latest_version, "5");

  const LatestResult empty = run({});
  // Only the name, time and packages were set, so the schema version 1 and version 0.1.0 are the
  // document's own defaults.
  EXPECT_EQ(
      qm::json::encode(empty.manifest),
      R"({"schemaVersion":1,"name":"Guild","version":"0.1.0","generatedAt":"2026-01-01T00:00:00+00:00","packages":[]})");
  EXPECT_TRUE(empty.updates.empty() && empty.warnings.empty());
}

// No fixture is needed, since a failure is passed in place of a client and no host can be asked.
// The bundled package, which is skipped silently when a client exists, gets a warning here too.
// The warning has a fixed text; the failure's own `no client` does not appear in it.
TEST(LatestVersionsWithoutClient, EveryPackageWarns) {
  qm::ManifestDocument manifest;
  manifest.packages.resize(2);
  manifest.packages[0].name = "Shipped";
  manifest.packages[0].source.type = "bundledaddon";
  manifest.packages[1].name = "Other";
  const LatestResult result = qm::latest::resolve_latest_versions(manifest, qm::Failure{"no client"});
  EXPECT_EQ(result.manifest, manifest);
  EXPECT_TRUE(result.updates.empty());
  EXPECT_EQ(result.warnings,
            (std::vector<std::string>{"\u2068Shipped\u2069: latest check failed: HTTP client could not be initialized",
                                      "\u2068Other\u2069: latest check failed: HTTP client could not be initialized"}));
}

}  // namespace
