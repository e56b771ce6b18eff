/*
 * Drives the scan, sync and report commands by name with JSON arguments and checks the JSON text
 * they answer. The toolkit comes from a fake service set up by the fixture, and one command
 * harness serves all calls of a test. What one call leaves behind therefore matters to the next:
 * export needs an earlier scan, and the cached sync needs an earlier good one.
 */
#include "json/codec.hpp"
#include "model/scan_result.hpp"
#include "support/command_harness.hpp"
#include "toolkit_fixture.hpp"

#include <gmock/gmock.h>

namespace readiness_tests {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The readiness commands as the page calls them: by name, through the dispatcher.
class ReadinessCommandsTest : public ToolkitTest {
 protected:
  qm::CommandAnswer call(const std::string& name, const std::string& arguments) {
    return harness.call(name, arguments);
  }
  // Creates the companion add-on on disk as well as returning the path, so a scan of this folder
  // finds version 0.3.5 installed and has a folder for its metadata.
  std::filesystem::path game_folder() {
    home.write("wow/_retail_/Interface/AddOns/Quillmarrow/Quillmarrow.toc", "## Version: 0.3.5\n");
    return home.path() / "wow" / "_retail_";
  }

  // The toolkit fixture gave the app its home and the toolkit's address.
  test_support::CommandHarness harness{{.own_home = false}};
};

TEST_F(ReadinessCommandsTest, ScanAnswersTheScanResultWithAllNineKeys) {
  const std::filesystem::path retail = game_folder();
  const qm::CommandAnswer answer =
      call("scan", qm::json::encode(qm::json::Value(qm::json::Object{{"retailPath", retail.string()}})));
  ASSERT_TRUE(answer.success) << answer.body;
  // The path is encoded before it is compared, so characters that JSON escapes, such as
  // backslashes, do not break the match.
  EXPECT_THAT(answer.body, StartsWith("{\"retailPath\":" + qm::json::encode(retail.string()) + ",\"toolkit\":{"));
  const qm::Result<qm::ScanResult> result = qm::json::decode<qm::ScanResult>(answer.body);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->toolkit, fake_service::sample_toolkit());
  EXPECT_EQ(result->statuses.size(), 6u);
  EXPECT_EQ(result->statuses[0].status, "Ready");
  // Four of the six packages are required. The companion is installed at the version it needs,
  // which leaves three.
  EXPECT_THAT(result->summary, StartsWith("Scan complete. 3 required packages need attention. Generated in-game "
                                          "metadata: "));
  EXPECT_TRUE(std::filesystem::exists(retail / "Interface/AddOns/Quillmarrow/GeneratedPackages.lua"));
}

TEST_F(ReadinessCommandsTest, ScanReadsAnOptionalFolderText) {
  // A missing key, null and an empty text all mean that no folder was given. The scan still
  // succeeds and returns the toolkit, with retailPath null.
  for (const char* arguments : {"{}", R"({"retailPath": null})", R"({"retailPath": ""})"}) {
    const qm::CommandAnswer answer = call("scan", arguments);
    ASSERT_TRUE(answer.success) << arguments << ": " << answer.body;
    EXPECT_THAT(answer.body, StartsWith(R"({"retailPath":null,"toolkit":{)")) << arguments;
  }
  // A number is an error and is not turned into text; the message names both the argument and the
  // command.
  const qm::CommandAnswer wrong = call("scan", R"({"retailPath": 5})");
  EXPECT_FALSE(wrong.success);
  EXPECT_THAT(wrong.body, StartsWith("invalid args `retailPath` for command `scan`: "));
}

TEST_F(ReadinessCommandsTest, SyncToolkitAnswersTheSyncResultInItsKeyOrder) {
  const qm::CommandAnswer answer = call("sync_toolkit", "{}");
  ASSERT_TRUE(answer.success) << answer.body;
  // The sync time changes from run to run, so the text is matched up to its opening quote here and
  // from its closing quote below. Between them the two checks fix the order of all keys.
  EXPECT_THAT(answer.body, StartsWith("{\"toolkit\":" + qm::json::encode(fake_service::sample_toolkit()) +
                                      ",\"errors\":[],\"warnings\":[],\"source\":" + qm::json::encode(toolkit_url()) +
                                      ",\"syncedAt\":\""));
  EXPECT_TRUE(answer.body.ends_with("\",\"fromCache\":false}"));

  // The sync above succeeded and left a cached copy, which this second one falls back on. The
  // server's failure therefore becomes a warning and sets fromCache.
  toolkit.set_fault(fake_service::ToolkitRoutes::Fault::server_error);
  const qm::CommandAnswer fallback = call("sync_toolkit", "{}");
  EXPECT_THAT(fallback.body, HasSubstr(R"(,"warnings":["Server sync failed: )"));
  EXPECT_TRUE(fallback.body.ends_with(",\"fromCache\":true}"));
}

TEST_F(ReadinessCommandsTest, ExportReportWritesTheLastScanOrSaysWhyNot) {
  const std::filesystem::path report = home.path() / "report.txt";
  const std::string arguments =
      qm::json::encode(qm::json::Value(qm::json::Object{{"path", report.string()}, {"format", "txt"}}));
  // No scan has run yet, so there is nothing to report. The same arguments succeed further down,
  // which shows that the failure came from the missing scan alone.
  const qm::CommandAnswer before = call("export_report", arguments);
  EXPECT_FALSE(before.success);
  EXPECT_EQ(before.body, "Load a manifest before exporting a report.");

  // The export takes no scan data in its arguments; it uses what this scan left in the app's
  // session.
  ASSERT_TRUE(call("scan", qm::json::encode(qm::json::Value(qm::json::Object{{"retailPath", game_folder().string()}})))
                  .success);
  const qm::CommandAnswer after = call("export_report", arguments);
  ASSERT_TRUE(after.success) << after.body;
  EXPECT_EQ(after.body, "null");
  const std::string text = test_support::read_file(report);
  EXPECT_THAT(text, HasSubstr("\nToolkit data: Quillmarrow stable Toolkit 2026.12.1\n"));
  // The companion is Ready while the raid line says no, because other required packages are
  // missing from the folder.
  EXPECT_THAT(text, HasSubstr("\nReady for raid: no\n\nPackages:\nReady            Quillmarrow Companion "
                              "installed=0.3.5 required=0.3.5\n"));

  // The format has no default: leaving it out is refused as an argument error, even though a scan
  // is available.
  const qm::CommandAnswer no_format = call("export_report", R"({"path": "/tmp/x.txt"})");
  EXPECT_FALSE(no_format.success);
  EXPECT_THAT(no_format.body, StartsWith("invalid args `format` for command `export_report`: "));
}

}  // namespace
}  // namespace readiness_tests
