/*
 * Calls the open_package_source and resolve_latest commands through the command harness and checks
 * the answers. Rows pushed straight into the session's statuses stand for a finished scan, and the
 * open command looks its package up there. A recording opener keeps the addresses it was handed,
 * so a test can tell a refusal before the opener from a failure inside it. Resolving needs no
 * scanned row: it works on the manifest in its arguments and on pages set in the host fixture.
 */
#include "readiness/package_source_page.hpp"
#include "support/command_harness.hpp"
#include "support/package_host_fixture.hpp"
#include "support/recording_opener.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using qm::CommandAnswer;

using test_support::RecordingOpener;

class PackageSourceCommands : public ::testing::Test {
 protected:
  CommandAnswer call(const std::string& name, const std::string& arguments) { return harness.call(name, arguments); }

  // Appends a row and replaces none, so rows gather within one test. Only the id and the source
  // URL are set, as the open command needs no more.
  void scanned(const std::string& id, const std::string& url) {
    harness.state.with_session([&](qm::SessionState& session) {
      qm::PackageStatus row;
      row.package.id = id;
      row.package.source.url = url;
      session.statuses.push_back(row);
    });
  }

  // The harness keeps the address of this opener, so it is declared first: members are built in
  // this order and destroyed in reverse.
  RecordingOpener opener;
  test_support::CommandHarness harness{{.opener = &opener}};
  test_support::PackageHostFixture fixture;
};

TEST_F(PackageSourceCommands, OpenPackageSourceFindsTheScannedRow) {
  EXPECT_EQ(call("open_package_source", R"({"packageId":"Boss"})").body,
            "Selected package is no longer in the current scan.");

  // The blanks around the URL are there on purpose: they do not stop it from opening, and the
  // opener gets them unchanged. The lookup ignores case, so "bossmods" finds "BossMods".
  scanned("BossMods", " https://example.com/boss ");
  scanned("Blank", " \t ");
  const CommandAnswer opened = call("open_package_source", R"({"packageId":"bossmods"})");
  EXPECT_TRUE(opened.success);
  EXPECT_EQ(opened.body, "null");
  EXPECT_EQ(opener.opened, (std::vector<std::string>{" https://example.com/boss "}));

  const CommandAnswer blank = call("open_package_source", R"({"packageId":"Blank"})");
  EXPECT_FALSE(blank.success);
  EXPECT_EQ(blank.body, "Selected package has no source URL.");

  opener.failure = qm::Failure{"No application is registered for this link."};
  const CommandAnswer failed = call("open_package_source", R"({"packageId":"BossMods"})");
  EXPECT_FALSE(failed.success);
  EXPECT_EQ(failed.body, "No application is registered for this link.");
  // One entry from the first call and one from the failing call, which is recorded too. The blank
  // source added none, so it was refused before the opener.
  EXPECT_EQ(opener.opened.size(), 2u);
}

// The source comes from server data: only a web page opens, never a folder, a file or the handler
// of another scheme.
TEST_F(PackageSourceCommands, OpenPackageSourceOpensOnlyWebAddresses) {
  // The last entry has a web scheme but no host, so the scheme alone is not enough.
  const char* sources[] = {
      "/etc",
      " /home/raider ",
      "file:///etc",
      "~/.ssh",
      "..\\..\\Windows",
      "C:\\Windows",
      "javascript:alert(1)",
      "data:text/html,<b>x</b>",
      "app://localhost/index.html",
      "mailto:raid@example.com",
      "smb://server/share",
      "http://",
  };
  int n = 0;
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    // Earlier rows stay in the session, so each source gets its own id, Hostile0 to Hostile11, and
    // the lookup cannot land on another one's row.
    const std::string id = "Hostile" + std::to_string(n++);
    scanned(id, source);
    const CommandAnswer refused = call("open_package_source", R"({"packageId":")" + id + R"("})");
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.body, qm::readiness::kSourceNotAWebPageText);
  }
  EXPECT_TRUE(opener.opened.empty());

  // Plain http opens as well, which shows that the refusals above depend on the address and not on
  // the setup.
  scanned("Plain", "http://example.com/plain");
  EXPECT_TRUE(call("open_package_source", R"({"packageId":"Plain"})").success);
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"http://example.com/plain"}));
}

TEST_F(PackageSourceCommands, ResolveLatestAnswersTheResult) {
  // The project page links to file 4001, and that file's page names the archive. The expected
  // fileId comes from the first, the releaseAsset and version 2.1 from the second.
  fixture.hosts.set_page("/wow/addons/boss", R"(<a href="/wow/addons/boss/files/4001">Latest</a>)");
  fixture.hosts.set_page("/wow/addons/boss/files/4001", "<p>Boss-2.1.zip</p>");
  const std::string manifest = R"({"name":"Guild","packages":[{"id":"Boss","name":"Boss","version":"2.0",)"
                               R"("source":{"type":"external","url":")" +
                               fixture.curseforge("wow/addons/boss") + R"("}}]})";
  const CommandAnswer answer = call("resolve_latest", R"({"manifest":)" + manifest + "}");
  ASSERT_TRUE(answer.success) << answer.body;
  // Ends right after the opening quote of checkedAt: the time changes with each run, so only the
  // text before it can be compared.
  const std::string prefix =
      R"({"manifest":{"schemaVersion":1,"name":"Guild","version":"0.1.0","packages":[{"id":"Boss","name":"Boss",)"
      R"("kind":"addon","source":{"type":"external","url":")" +
      fixture.curseforge("wow/addons/boss") +
      R"(","fileId":"4001","releaseAsset":"Boss-2.1.zip","redistributionAllowed":false,"allowUnpinned":false},)"
      R"("version":"2.1","required":false,"dependencies":[],"installTargets":[]}]},)"
      R"("updates":[{"packageId":"Boss","previousVersion":"2.0","latestVersion":"2.1",)"
      R"("sourceLabel":"CurseForge latest file"}],"warnings":[],"checkedAt":")";
  EXPECT_EQ(answer.body.substr(0, prefix.size()), prefix);

  const CommandAnswer missing = call("resolve_latest", "{}");
  EXPECT_FALSE(missing.success);
  EXPECT_NE(missing.body.find("missing required key manifest"), std::string::npos) << missing.body;
}

}  // namespace
