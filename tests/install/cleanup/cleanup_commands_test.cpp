// The backup and cleanup commands as the page calls them: by name, through the dispatcher, the
// removal starting from a fresh scan of a toolkit served over loopback.
#include "fake-service/fake_service.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "install/backups/install_backups.hpp"
#include "install/cleanup/cleanup_state.hpp"
#include "install/cleanup/cleanup_suggestions.hpp"
#include "json/codec.hpp"
#include "model/operation_result.hpp"
#include "model/scan_result.hpp"
#include "support/command_harness.hpp"
#include "support/recording_opener.hpp"

#include <gmock/gmock.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qm {
// Failures show the answer's fields.
inline void PrintTo(const OperationResult& result, std::ostream* out) {
  *out << (result.success ? "success" : "failure") << " \"" << result.message << "\" backups " << result.backup_count;
}
}  // namespace qm

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::OperationResult;

using Answer = std::pair<bool, std::string>;
// Cuts an answer down to a success flag and body, so one EXPECT_EQ checks both and a failure
// prints both.
Answer plain(const qm::CommandAnswer& answer) { return {answer.success, answer.body}; }
Answer answered(bool success, std::string body) { return {success, std::move(body)}; }

using test_support::RecordingOpener;

// Each test talks to a loopback service whose toolkit retires one add-on, OldTools, and to a
// temporary home where that add-on's folder is installed. Commands go through the harness by name,
// so what is checked is the JSON answer the page gets and the files left on disk.
class CleanupCommands : public ::testing::Test {
 protected:
  CleanupCommands() {
    service.start();
    // The service is started first, since its base URL goes into the variable.
    harness.env.set("QUILLMARROW_TOOLKIT_URL", service.base_url() + fake_service::kToolkitPath);
    // The version in this file is what the scan later reports as "installed (0.9)".
    home.write("wow/_retail_/Interface/AddOns/OldTools/OldTools.toc", "## Version: 0.9\n");

    qm::ToolkitSnapshot snapshot = fake_service::sample_toolkit();
    qm::RetiredItem item;
    item.id = "OldTools";
    item.kind = "addon";
    item.name = "Old Tools";
    // An add-on target with a blank path, the folder OldTools, no expected files and no
    // multi-folder flag. It resolves to the single path Interface/AddOns/OldTools, so the item can
    // be removed.
    item.install_targets = {{"addon", "", "OldTools", std::nullopt, {}, false}};
    snapshot.retired_items = {item};
    // Signing comes after the retired item is put in, so the signature is made over the snapshot
    // that is served.
    fake_service::sign_toolkit(snapshot);
    toolkit.set_toolkit(snapshot);
  }
  ~CleanupCommands() override { service.stop(); }

  std::string retail() const { return (home.path() / "wow/_retail_").string(); }

  qm::CommandAnswer call(const std::string& name, const qm::json::Object& arguments) {
    return harness.call(name, arguments);
  }
  // Two kinds of success are kept apart here. The answer's flag says the command ran and gave a
  // record; the record's own flag says whether the operation worked. A refused removal therefore
  // passes the check below and is judged by the caller.
  OperationResult operation(const std::string& name, const qm::json::Object& arguments) {
    const auto answer = call(name, arguments);
    EXPECT_TRUE(answer.success) << answer.body;
    return qm::json::decode<OperationResult>(answer.body).value();
  }

  // The order of these members matters. The routes are built on the service, the harness holds a
  // pointer to the opener, and the two references at the end point into the harness, so each must
  // come after what it uses.
  fake_service::FakeService service;
  fake_service::ToolkitRoutes toolkit{service};
  RecordingOpener opener;
  test_support::CommandHarness harness{{.opener = &opener}};
  const test_support::TempDir& home = harness.home;
  qm::AppState& state = harness.state;
};

TEST_F(CleanupCommands, RemoveThenRollBackRestoresTheItem) {
  // The request spells the id "oldtools" while the toolkit has "OldTools": ids match without
  // regard to case. The name in the message stands between the Unicode isolate marks U+2068 and
  // U+2069, and the 1 counts the single folder backed up.
  EXPECT_EQ(operation("remove_retired_item", {{"id", "oldtools"}, {"retailPath", retail()}}),
            (OperationResult{true, "Removed \u2068Old Tools\u2069. A backup was created before cleanup.", 1}));
  EXPECT_FALSE(fs::exists(home.path() / "wow/_retail_/Interface/AddOns/OldTools"));

  const auto listed = call("list_backups", {});
  ASSERT_TRUE(listed.success);
  const auto entries = qm::json::decode<std::vector<qm::install::BackupListEntry>>(listed.body).value();
  ASSERT_EQ(entries.size(), 1u);
  // The backup carries the id as the toolkit spells it, not as the request did.
  EXPECT_EQ(entries[0].package_id, "OldTools");

  // A path of blanks is refused before anything is rolled back: the next call, with the real path,
  // still finds the backup to restore.
  EXPECT_EQ(operation("rollback_latest", {{"retailPath", " "}}),
            qm::operation_failure("Select a valid WoW _retail_ folder before rolling back."));
  EXPECT_EQ(operation("rollback_latest", {{"retailPath", retail()}}),
            (OperationResult{true, "Rolled back Old Tools.", 1}));
  EXPECT_EQ(test_support::read_file(home.path() / "wow/_retail_/Interface/AddOns/OldTools/OldTools.toc"),
            "## Version: 0.9\n");
}

TEST_F(CleanupCommands, RemoveActsOnlyOnWhatTheFreshServerDataLists) {
  // With the route failing, the removal's own scan gets no server data, so even the right id for
  // an installed folder is refused.
  toolkit.set_fault(fake_service::ToolkitRoutes::Fault::server_error);
  EXPECT_EQ(operation("remove_retired_item", {{"id", "OldTools"}, {"retailPath", retail()}}),
            qm::operation_failure("Sync server data before scanning."));
  toolkit.set_fault(fake_service::ToolkitRoutes::Fault::none);
  // The route works again, but the id is not among the retired items served. What the page asks
  // for is not enough; the item must be in the data just fetched.
  EXPECT_EQ(operation("remove_retired_item", {{"id", "Other"}, {"retailPath", retail()}}),
            qm::operation_failure("Selected cleanup item is no longer in server data."));
  EXPECT_TRUE(fs::exists(home.path() / "wow/_retail_/Interface/AddOns/OldTools"));
}

TEST_F(CleanupCommands, ARemovalThatFaultsStillAnswersItsRecord) {
  // A fault inside an earlier session access leaves the lock poisoned; the scan then faults.
  EXPECT_THROW(state.with_session([](qm::SessionState&) -> int { throw std::runtime_error("boom"); }),
               std::runtime_error);
  // The fault becomes a failed record inside a successful answer, so the page can read it like any
  // refused removal.
  const auto answer = call("remove_retired_item", {{"id", "OldTools"}, {"retailPath", retail()}});
  ASSERT_TRUE(answer.success) << answer.body;
  const auto result = qm::json::decode<OperationResult>(answer.body).value();
  EXPECT_FALSE(result.success);
  // The start and the cause are matched separately, which leaves the text between them open.
  EXPECT_THAT(result.message, ::testing::StartsWith("task "));
  EXPECT_THAT(result.message, ::testing::HasSubstr("session lock poisoned"));
  EXPECT_EQ(result.backup_count, 0u);
  EXPECT_TRUE(fs::exists(home.path() / "wow/_retail_/Interface/AddOns/OldTools"));
}

TEST_F(CleanupCommands, TheScanOffersTheItemUntilItIsKept) {
  // Runs a whole scan each time, so the second use sees what the keep wrote in between.
  const auto scanned = [&] {
    const auto answer = call("scan", {{"retailPath", retail()}});
    EXPECT_TRUE(answer.success) << answer.body;
    return qm::json::decode<qm::ScanResult>(answer.body).value().cleanup_suggestions;
  };
  const auto suggestions = scanned();
  ASSERT_EQ(suggestions.size(), 1u);
  EXPECT_EQ(suggestions[0].details, "Detected OldTools installed (0.9). No longer required by the current toolkit.");

  // Unlike a refused removal, a refused keep fails the command itself, and the body is the plain
  // error text.
  const auto refused = call("keep_retired_item", {{"kind", "addon"}, {"id", "OldTools"}, {"fingerprint", ""}});
  EXPECT_EQ(plain(refused), answered(false, "Cleanup item id and fingerprint are required."));
  // A state file the app cannot read is kept aside, and the answer says so for the status line.
  home.write("appdata/Quillmarrow/cleanup-state.json", "{\"kept\": [\"by hand\"]}");
  // The kind, id and fingerprint go back just as the scan gave them. The fingerprint ties the
  // choice to the item's present content.
  const qm::json::Object keep{{"kind", qm::json::Value(suggestions[0].item.kind)},
                              {"id", qm::json::Value(suggestions[0].item.id)},
                              {"fingerprint", qm::json::Value(suggestions[0].fingerprint)}};
  const auto kept = call("keep_retired_item", keep);
  ASSERT_TRUE(kept.success) << kept.body;
  // The body is a JSON string, so its quotation marks belong to the pattern. The suffix of the
  // file set aside may hold digits and hyphens.
  EXPECT_THAT(kept.body,
              ::testing::MatchesRegex("\"cleanup-state\\.json could not be read; it was kept as "
                                      "cleanup-state\\.json\\.unreadable-[-0-9]+ and a new one was written\\.\""));
  EXPECT_TRUE(scanned().empty());
  // The first keep left a readable file, so repeating it has nothing to report and answers null.
  EXPECT_EQ(plain(call("keep_retired_item", keep)), answered(true, "null"));
}

TEST_F(CleanupCommands, OpenBackupFolderCreatesItAndHandsItToTheDesktop) {
  EXPECT_EQ(plain(call("open_backup_folder", {})), answered(true, "null"));
  EXPECT_TRUE(fs::is_directory(qm::install::backups_dir()));
  // The folder is handed over exactly once, by the same path that backups_dir() gives.
  EXPECT_THAT(opener.opened, ::testing::ElementsAre(qm::install::backups_dir().string()));
  // Set after the first call has succeeded; the opener's error text then comes back unchanged as
  // the command's failure.
  opener.failure = qm::Failure{"no file manager"};
  EXPECT_EQ(plain(call("open_backup_folder", {})), answered(false, "no file manager"));
}

}  // namespace
}  // namespace install_tests
