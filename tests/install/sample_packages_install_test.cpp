// The sample service's toolkit installs whole from this machine: every package whose address
// named GitHub or CurseForge is served by the package hosts over its own road, installs through
// the pipeline into a game folder with its TOC, and reads at its own version in the update check.
#include "fake-service/fake_service.hpp"
#include "fake-service/package_host_routes.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/sample_packages.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "install/install_pipeline.hpp"
#include "json/codec.hpp"
#include "latest/latest_versions.hpp"
#include "readiness/toolkit_signature.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Takes every type that begins with "github" but CurseForge only in this exact spelling, so
// another casing of that word would not count here. The update check test uses it to choose its
// manifest.
bool on_package_host(const qm::ManagedPackage& package) {
  return package.source.type.starts_with("github") || package.source.type == "curseforgeFile";
}

// Member order matters: the three route objects take the service in their initialisers, so it is
// declared before them and destroyed after them. The temporary home is declared first and goes
// last.
class SamplePackagesInstall : public ::testing::Test {
 protected:
  // The service is started before the packages are served and before the endpoint addresses are
  // read, because the host addresses carry the port it listens on.
  SamplePackagesInstall() {
    service.start();
    fake_service::serve_sample_packages(toolkit, payloads, hosts);
    for (const auto& [name, value] : hosts.endpoint_variables()) env.set(name, value);
    // Application data goes under the temporary home, and a GitHub token set on the machine is
    // taken away so that it cannot travel with the requests made here.
    env.set("LOCALAPPDATA", (home.path() / "appdata").string()).unset("QUILLMARROW_GITHUB_TOKEN");
  }
  // The body of a destructor runs before the members are destroyed, so the routes still exist
  // while the service stops.
  ~SamplePackagesInstall() override { service.stop(); }

  // Decodes the body straight from the route object, without an HTTP request, so reading the
  // snapshot adds nothing to the requests counted later.
  qm::ToolkitSnapshot served() const { return qm::json::decode<qm::ToolkitSnapshot>(toolkit.body()).value(); }
  fs::path retail() const { return home.path() / "wow" / "_retail_"; }

  test_support::TempDir home;
  test_support::ScopedEnv env;
  fake_service::FakeService service;
  fake_service::ToolkitRoutes toolkit{service};
  fake_service::PayloadRoutes payloads{service};
  fake_service::PackageHostRoutes hosts{service};
};

TEST_F(SamplePackagesInstall, EveryHostedPackageInstallsFromThisServiceWithItsToc) {
  const qm::ToolkitSnapshot snapshot = served();
  EXPECT_TRUE(qm::readiness::signature_matches(snapshot));

  std::vector<std::string> installed;
  for (const qm::ManagedPackage& package : snapshot.packages) {
    // Bundled add-ons come from local resource files, and nothing is written to the resources
    // folder passed below.
    if (package.source.type == "bundledAddon") continue;
    // Noted before the install runs, so the list compared at the end holds a package even when its
    // install fails.
    installed.push_back(package.id);
    const qm::OperationResult result = qm::install::install_package_core(package, retail(), home.path() / "resources");
    EXPECT_TRUE(result.success) << package.id << ": " << result.message;
    // The icons are loose textures for Interface/ICONS with no add-on folder, so the TOC check
    // below cannot apply to them.
    if (package.id == "RaidIcons") {
      for (const char* icon : {"RaidIcons_Skull.tga", "RaidIcons_Cross.tga"}) {
        EXPECT_EQ(test_support::read_file(retail() / "Interface" / "ICONS" / icon).size(), 22u) << icon;
      }
      continue;
    }
    if (package.id == "LootNotes") {
      // A single file goes under its add-on target's path.
      EXPECT_THAT(test_support::read_file(retail() / "LootNotes" / "LootNotes.lua"), HasSubstr("LootNotesData"));
      continue;
    }
    const fs::path folder = retail() / "Interface" / "AddOns" / package.id;
    // The version expected in the TOC is the one the snapshot names, which ties the downloaded
    // archive to its package entry.
    EXPECT_THAT(test_support::read_file(folder / (package.id + ".toc")), HasSubstr("## Version: " + package.version))
        << package.id;
    EXPECT_EQ(test_support::read_file(folder / (package.id + ".lua")), "-- " + package.name + " sample build\n");
  }
  // Comparing vectors also fixes the order, which is that of the snapshot.
  EXPECT_EQ(installed, (std::vector<std::string>{"QuillmarrowRaid", "RaidTimers", "NoteBoard", "PullPlanner",
                                                 "BossMods", "ClassColours", "RaidIcons", "LootNotes"}));

  // Each road was taken, and every request stayed on this service's hosts.
  std::set<std::string> roads;
  for (const fake_service::HostRequest& request : hosts.requests()) {
    // The search starts at index 1, past the leading slash, so "/wow/addons/x" gives "/wow". A
    // path with no second slash is kept whole.
    roads.insert(request.path.substr(0, request.path.find('/', 1)));
    EXPECT_THAT(request.host, ::testing::EndsWith(":" + std::to_string(service.port()))) << request.path;
  }
  // Equality of sets fails on an unexpected road as well as on a missing one.
  EXPECT_EQ(roads,
            (std::set<std::string>{"/github-api", "/github-downloads", "/github-codeload", "/wow", "/forgecdn"}));
  // The server-hosted add-on and the three direct downloads, each pinned to what was served.
  EXPECT_EQ(payloads.requests(), 4);
  for (const qm::ManagedPackage& package : snapshot.packages) {
    // Only packages whose address begins at the payload routes must carry a hash. Its presence is
    // checked here, not its value.
    if (package.source.url.starts_with(payloads.address(""))) {
      EXPECT_TRUE(package.sha256.has_value()) << package.id;
    }
  }
}

TEST_F(SamplePackagesInstall, TheUpdateCheckReadsEachHostedPackageAtItsVersion) {
  qm::ManifestDocument manifest;
  for (const qm::ManagedPackage& package : served().packages) {
    if (on_package_host(package)) manifest.packages.push_back(package);
  }
  // Of the eight packages installed above, four are on the package hosts; the other four come from
  // the payload routes.
  ASSERT_EQ(manifest.packages.size(), 4u);
  const qm::latest::LatestResult result = qm::latest::resolve_latest_versions(manifest);
  // Compared with an empty list instead of asking for emptiness, so a failure prints the warnings
  // themselves.
  EXPECT_EQ(result.warnings, std::vector<std::string>{});
  ASSERT_EQ(result.updates.size(), 4u);
  for (const qm::latest::PackageUpdate& update : result.updates) {
    // The hosts offer the same build the snapshot names, so a difference means that a version was
    // read wrongly.
    EXPECT_EQ(update.latest_version, update.previous_version) << update.package_id << " from " << update.source_label;
  }
  // The repositories were read down to their .toc.
  const auto requests = hosts.requests();
  // The count is exact, so reading the same .toc twice would fail too.
  EXPECT_EQ(std::ranges::count_if(requests,
                                  [](const fake_service::HostRequest& request) {
                                    return request.path.starts_with(fake_service::kGithubRawPrefix) &&
                                           request.path.ends_with(".toc");
                                  }),
            3);
}

}  // namespace
}  // namespace install_tests
