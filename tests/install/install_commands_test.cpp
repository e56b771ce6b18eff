// The install commands as the page calls them: by name, through the dispatcher, each starting
// from a fresh scan of a toolkit served over loopback.
#include "common/app_data_dir.hpp"
#include "common/files/sha256_file.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "fake-service/zip_archive.hpp"
#include "install/addon_update_check.hpp"
#include "install/install_batch.hpp"
#include "json/codec.hpp"
#include "support/command_harness.hpp"

#include <gmock/gmock.h>

#include <functional>
#include <optional>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using qm::install::AddonUpdateCheck;
using qm::install::InstallBatchResult;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Gives each test a temporary home with a game folder and a toolkit of four packages in four
// different states: Companion is installed at the served 0.3.5, QuillmarrowRaid is installed at
// 1.0.0 while 1.1.0 is served, EXBoss is required but missing, and Extras is optional and missing.
// The counts in the expected messages follow from these states, so changing a version or a
// required flag here shifts the results of several tests.
class InstallCommandsTest : public ::testing::Test {
 protected:
  InstallCommandsTest() {
    // The service starts first because the toolkit URL below and the payload addresses in
    // published() are built from its address.
    service.start();
    env.set("QUILLMARROW_GITHUB_TOKEN", std::nullopt)
        .set("QUILLMARROW_TOOLKIT_URL", service.base_url() + fake_service::kToolkitPath);
    harness.services.resource_dir = home.path() / "resources";
    home.write("resources/AddOns/Companion/Companion.toc", "## Version: 0.3.5\n");
    home.write("wow/_retail_/Interface/AddOns/Companion/Companion.toc", "## Version: 0.3.5\n");
    home.write("wow/_retail_/Interface/AddOns/QuillmarrowRaid/QuillmarrowRaid.toc", "## Version: 1.0.0\n");

    served = fake_service::sample_toolkit();
    // The order matters: a later test replaces index 1 (QuillmarrowRaid) and erases index 2
    // (EXBoss) by position.
    served.packages = {
        shipped(package("Companion", "Quillmarrow Companion", "bundledAddon", "0.3.5", true)),
        published(package("QuillmarrowRaid", "Quillmarrow Raid Tools", "serverHosted", "1.1.0", true)),
        published(package("EXBoss", "EX Boss", "directZip", "2.0.0", true)),
        published(package("Extras", "Raid Extras", "directZip", "1.0.0", false)),
    };
    served.retired_items.clear();
    // Signing follows the last edit, and a test that alters a copy signs it again before serving
    // it, since the signature belongs to the content it was made for.
    fake_service::sign_toolkit(served);
    toolkit.set_toolkit(served);
  }
  // The destructor body runs before the members are destroyed, so the service is stopped while the
  // route objects attached to it still exist.
  ~InstallCommandsTest() override { service.stop(); }

  // Builds a package without a download; shipped() or published() then fills in where it comes
  // from. Its target folder is named like the id, which is where installed_toc() looks.
  static qm::ManagedPackage package(std::string id, std::string name, std::string type, std::string version,
                                    bool required) {
    qm::ManagedPackage out;
    // The id is copied rather than moved because the install target below needs it again.
    out.id = id;
    out.name = std::move(name);
    out.source.type = std::move(type);
    out.version = std::move(version);
    out.required = required;
    out.install_targets = {{"addon", "", id, std::nullopt, {}, false}};
    return out;
  }

  static qm::ManagedPackage shipped(qm::ManagedPackage package) {
    package.source.url = "resources/AddOns/" + package.id;
    return package;
  }

  // The package with an official, pinned download of its add-on folder at the version it asks,
  // each version at an address of its own.
  qm::ManagedPackage published(qm::ManagedPackage package) {
    const std::string bytes =
        fake_service::zip_archive({{package.id + "/" + package.id + ".toc", "## Version: " + package.version + "\n"}});
    // The version is part of the name: 1.1.0 and 1.2.0 of QuillmarrowRaid become
    // QuillmarrowRaid-1.1.0.zip and QuillmarrowRaid-1.2.0.zip, so publishing the newer one does
    // not replace the older.
    const std::string file_name = package.id + "-" + package.version + ".zip";
    payloads.publish(file_name, bytes);
    qm::PackageDownload download;
    download.url = payloads.address(file_name);
    download.file_name = file_name;
    // The digest is taken from a file, so the same bytes are written under digests/ first; the pin
    // thus matches what was published.
    download.sha256 = *qm::sha256_file(home.write("digests/" + file_name, bytes)).hex;
    download.is_zip = true;
    package.source.url = download.url;
    package.download = download;
    return package;
  }

  std::string retail() const { return (home.path() / "wow" / "_retail_").string(); }

  qm::CommandAnswer call(const std::string& name, const qm::json::Object& arguments) {
    return harness.call(name, arguments);
  }
  qm::CommandAnswer call_raw(const std::string& name, const std::string& arguments) {
    return harness.call(name, arguments);
  }
  // Checks with EXPECT because the fatal ASSERT macros return without a value and so do not
  // compile in a function that returns one. On a bad answer it reports the body and hands back a
  // default record, so the caller goes on with empty fields instead of reading a missing result.
  template <class Record>
  Record decoded(const qm::CommandAnswer& answer) {
    EXPECT_TRUE(answer.success) << answer.body;
    auto record = qm::json::decode<Record>(answer.body);
    EXPECT_TRUE(record) << record.error() << ": " << answer.body;
    return record ? *record : Record{};
  }
  std::string installed_toc(const std::string& id) const {
    return test_support::read_file(home.path() / "wow/_retail_/Interface/AddOns" / id / (id + ".toc"));
  }

  // Members are built in this order: the routes take a reference to the service, and home, env and
  // state are references into the harness, so service and harness have to come before them.
  fake_service::FakeService service;
  // The toolkit the service serves until a test changes it.
  qm::ToolkitSnapshot served;
  fake_service::ToolkitRoutes toolkit{service};
  fake_service::PayloadRoutes payloads{service};
  test_support::CommandHarness harness;
  const test_support::TempDir& home = harness.home;
  test_support::ScopedEnv& env = harness.env;
  qm::AppState& state = harness.state;
};

TEST_F(InstallCommandsTest, InstallPackageFindsTheRowIgnoringCaseOrSaysItIsGone) {
  const auto batch = decoded<InstallBatchResult>(
      call("install_package", {{"packageId", "quillmarrowRAID"}, {"retailPath", retail()}}));
  // U+2068 and U+2069 are the Unicode isolate marks; they surround the served name so that one
  // written right to left cannot reorder the text around it.
  EXPECT_EQ(batch.message,
            "Install finished: 1 installed, 0 failed, 0 skipped.\nInstalled:\n- \u2068Quillmarrow Raid Tools\u2069 "
            "installed.");
  EXPECT_EQ(batch.successes[0].backup_count, 1u);
  EXPECT_EQ(installed_toc("QuillmarrowRaid"), "## Version: 1.1.0\n");

  // An unknown id is counted as failed, not skipped, and the command itself still succeeds, as
  // decoded() requires.
  const auto gone =
      decoded<InstallBatchResult>(call("install_package", {{"packageId", "Gone"}, {"retailPath", retail()}}));
  EXPECT_EQ(gone.message,
            "Install finished: 0 installed, 1 failed, 0 skipped.\nFailed:\n- Selected package is no "
            "longer in the current scan.");
}

// An install once acted on the rows of a scan a few seconds old: a package an officer had just
// published was "no longer in the current scan", and a new release was fetched from the old
// address against the old pin. Every install now scans first, so it acts on what the service
// serves at that moment.
TEST_F(InstallCommandsTest, AnInstallRightAfterAScanActsOnTheToolkitServedNow) {
  // Each case edits a copy of the served toolkit after a scan has seen the unedited one. An empty
  // installed_toc means that the add-on folder must not exist afterwards.
  const struct {
    const char* what;
    std::function<void(qm::ToolkitSnapshot&)> change;
    const char* package_id;
    const char* message;
    std::optional<std::string> installed_toc;
  } cases[] = {
      {"a package published after the scan",
       [&](qm::ToolkitSnapshot& snapshot) {
         snapshot.packages.push_back(published(package("Cooldowns", "Raid Cooldowns", "directZip", "1.0.0", false)));
       },
       "Cooldowns",
       "Install finished: 1 installed, 0 failed, 0 skipped.\nInstalled:\n- \u2068Raid Cooldowns\u2069 installed.",
       "## Version: 1.0.0\n"},
      {"a release with a new address and pin",
       [&](qm::ToolkitSnapshot& snapshot) {
         snapshot.packages[1] =
             published(package("QuillmarrowRaid", "Quillmarrow Raid Tools", "serverHosted", "1.2.0", true));
       },
       "QuillmarrowRaid",
       "Install finished: 1 installed, 0 failed, 0 skipped.\nInstalled:\n- \u2068Quillmarrow Raid Tools\u2069 "
       "installed.",
       "## Version: 1.2.0\n"},
      {"a package withdrawn after the scan",
       [](qm::ToolkitSnapshot& snapshot) { snapshot.packages.erase(snapshot.packages.begin() + 2); }, "EXBoss",
       "Install finished: 0 installed, 1 failed, 0 skipped.\nFailed:\n- Selected package is no longer in the "
       "current scan.",
       std::nullopt},
  };
  for (const auto& each : cases) {
    // The cases share one game folder but touch different packages; serving the fixture's toolkit
    // again undoes the previous case's edit before the scan.
    toolkit.set_toolkit(served);
    ASSERT_TRUE(call("scan", {{"retailPath", retail()}}).success) << each.what;
    qm::ToolkitSnapshot changed = served;
    each.change(changed);
    fake_service::sign_toolkit(changed);
    toolkit.set_toolkit(changed);

    const auto batch = decoded<InstallBatchResult>(
        call("install_package", {{"packageId", each.package_id}, {"retailPath", retail()}}));
    EXPECT_EQ(batch.message, each.message) << each.what;
    if (each.installed_toc) {
      EXPECT_EQ(installed_toc(each.package_id), *each.installed_toc) << each.what;
    } else {
      EXPECT_FALSE(fs::exists(home.path() / "wow/_retail_/Interface/AddOns" / each.package_id)) << each.what;
    }
  }
}

TEST_F(InstallCommandsTest, InstallWhereTakesTheKindsRowsMinusTheExcludedIds) {
  // Three packages need work here: QuillmarrowRaid is outdated, EXBoss and Extras are missing. The
  // excluded id is written in lower case and still takes out EXBoss, which leaves two.
  const auto batch = decoded<InstallBatchResult>(
      call("install_where",
           {{"kind", "fix-everything"}, {"retailPath", retail()}, {"excludedPackageIds", qm::json::Array{"exboss"}}}));
  EXPECT_EQ(batch.message,
            "Install finished: 2 installed, 0 failed, 0 skipped.\nInstalled:\n- \u2068Quillmarrow Raid Tools\u2069 "
            "installed.\n- \u2068Raid Extras\u2069 installed.");
  EXPECT_FALSE(fs::exists(home.path() / "wow/_retail_/Interface/AddOns/EXBoss"));

  // The kind is compared exactly, so a capital letter already makes it unknown. EXBoss is still
  // missing at this point, so the empty result comes from the kind and not from a lack of work; it
  // is answered as one skipped entry rather than an error.
  for (const char* kind : {"Fix-everything", "everything"}) {
    const auto nothing = decoded<InstallBatchResult>(call("install_where", {{"kind", kind}, {"retailPath", retail()}}));
    EXPECT_EQ(nothing.message,
              "Install finished: 0 installed, 0 failed, 1 skipped.\nSkipped:\n- Nothing installable needs action.")
        << kind;
  }
  // EXBoss, left out above, is now the only required package that is missing: Extras is optional
  // and was installed by the first call.
  const auto missing =
      decoded<InstallBatchResult>(call("install_where", {{"kind", "missing-required"}, {"retailPath", retail()}}));
  EXPECT_EQ(missing.message,
            "Install finished: 1 installed, 0 failed, 0 skipped.\nInstalled:\n- \u2068EX Boss\u2069 installed.");
}

TEST_F(InstallCommandsTest, CompanionUpdateAndItsCheckAgreeOnWhatIsPending) {
  // The check lists Companion and QuillmarrowRaid but neither of the directZip packages, although
  // EXBoss is required and missing.
  const auto before = decoded<AddonUpdateCheck>(call("check_qmw_addon_updates", {{"retailPath", retail()}}));
  ASSERT_EQ(before.addons.size(), 2u);
  EXPECT_EQ(before.addons[0].status, "Ready");
  EXPECT_EQ(before.addons[1].status, "Update Required");
  EXPECT_EQ(before.addons[1].installed_version, "1.0.0");
  EXPECT_THAT(before.addons[1].install_targets, ElementsAre("QuillmarrowRaid"));
  EXPECT_EQ(before.pending_count, 1u);
  // The fixture does not set this value; it comes with the sample toolkit.
  EXPECT_EQ(before.toolkit_version, "2026.12.1");
  EXPECT_EQ(before.retail_path, retail());

  const auto update = decoded<InstallBatchResult>(call("update_qmw_addons", {{"retailPath", retail()}}));
  EXPECT_EQ(update.message,
            "Install finished: 1 installed, 0 failed, 0 skipped.\nInstalled:\n- \u2068Quillmarrow Raid Tools\u2069 "
            "installed.");

  const auto after = decoded<AddonUpdateCheck>(call("check_qmw_addon_updates", {{"retailPath", retail()}}));
  EXPECT_EQ(after.pending_count, 0u);
  // With nothing pending the update answers one skipped entry, matching the check's count of 0.
  const auto again = decoded<InstallBatchResult>(call("update_qmw_addons", {{"retailPath", retail()}}));
  EXPECT_EQ(again.message,
            "Install finished: 0 installed, 0 failed, 1 skipped.\nSkipped:\n- Quillmarrow companion "
            "addons are already up to date.");
}

TEST_F(InstallCommandsTest, WithoutServerDataEveryInstallCommandAnswersTheScanSummary) {
  toolkit.set_fault(fake_service::ToolkitRoutes::Fault::server_error);
  const std::string failure =
      "Install finished: 0 installed, 1 failed, 0 skipped.\nFailed:\n- Sync server data before "
      "scanning.";
  // The three commands pick their rows differently but give the same summary, with the scan's
  // problem as the one failed entry.
  EXPECT_EQ(
      decoded<InstallBatchResult>(call("install_package", {{"packageId", "EXBoss"}, {"retailPath", retail()}})).message,
      failure);
  EXPECT_EQ(decoded<InstallBatchResult>(call("install_where", {{"kind", "fix-everything"}, {"retailPath", retail()}}))
                .message,
            failure);
  EXPECT_EQ(decoded<InstallBatchResult>(call("update_qmw_addons", {{"retailPath", retail()}})).message, failure);

  // The check accepts an empty object, since its retailPath is optional, unlike that of
  // update_qmw_addons. It still succeeds: the trouble is reported in warnings, with no add-ons and
  // no toolkit version.
  const auto check = decoded<AddonUpdateCheck>(call_raw("check_qmw_addon_updates", "{}"));
  EXPECT_TRUE(check.addons.empty());
  EXPECT_FALSE(check.toolkit_version);
  EXPECT_FALSE(check.warnings.empty());
  EXPECT_THAT(check.checked_at, testing::EndsWith("+00:00"));
}

TEST_F(InstallCommandsTest, ScanFolderIsUsedWhenTheArgumentIsNoGameFolder) {
  // With an empty argument the scan finds the folder through this variable, and the install has to
  // use the folder found, not the empty text.
  env.set("WOW_RETAIL_PATH", retail());
  const auto batch =
      decoded<InstallBatchResult>(call("install_package", {{"packageId", "EXBoss"}, {"retailPath", ""}}));
  EXPECT_EQ(batch.message,
            "Install finished: 1 installed, 0 failed, 0 skipped.\nInstalled:\n- \u2068EX Boss\u2069 installed.");
}

// The install goes into the folder its scan looked at. Normalising the folder's text once more
// would have taken the "_retail_" folder inside it instead.
TEST_F(InstallCommandsTest, TheInstallGoesIntoTheFolderItsScanLookedAt) {
  // Two candidate folders are set up: Game holds the outdated add-on, and Game/_retail_ inside it
  // has an empty AddOns folder. The typed path is Game/Interface, which the scan resolves to Game;
  // resolving Game a second time would end in Game/_retail_, and the add-on would land there.
  home.write("Game/Interface/AddOns/QuillmarrowRaid/QuillmarrowRaid.toc", "## Version: 1.0.0\n");
  fs::create_directories(home.path() / "Game/_retail_/Interface/AddOns");
  const std::string typed = (home.path() / "Game" / "Interface").string();

  const auto check = decoded<AddonUpdateCheck>(call("check_qmw_addon_updates", {{"retailPath", typed}}));
  EXPECT_EQ(check.retail_path, (home.path() / "Game").string());
  const auto batch =
      decoded<InstallBatchResult>(call("install_package", {{"packageId", "QuillmarrowRaid"}, {"retailPath", typed}}));
  EXPECT_EQ(batch.message,
            "Install finished: 1 installed, 0 failed, 0 skipped.\nInstalled:\n- \u2068Quillmarrow Raid Tools\u2069 "
            "installed.");
  EXPECT_EQ(test_support::read_file(home.path() / "Game/Interface/AddOns/QuillmarrowRaid/QuillmarrowRaid.toc"),
            "## Version: 1.1.0\n");
  EXPECT_FALSE(fs::exists(home.path() / "Game/_retail_/Interface/AddOns/QuillmarrowRaid"));
}

TEST_F(InstallCommandsTest, TheSampleServiceInstallsItsServerHostedAddon) {
  payloads.serve_sample_addon(toolkit);
  const auto batch = decoded<InstallBatchResult>(
      call("install_package", {{"packageId", "QuillmarrowRaid"}, {"retailPath", retail()}}));
  EXPECT_EQ(batch.message,
            "Install finished: 1 installed, 0 failed, 0 skipped.\nInstalled:\n- \u2068Quillmarrow Raid Tools\u2069 "
            "installed.");
  EXPECT_THAT(installed_toc("QuillmarrowRaid"), testing::HasSubstr("## Version: 1.0.0\n"));
}

TEST_F(InstallCommandsTest, AJobThatFaultsStillAnswersItsRecord) {
  // A fault inside an earlier session access leaves the lock poisoned; the scan then faults.
  EXPECT_THROW(state.with_session([](qm::SessionState&) -> int { throw std::runtime_error("boom"); }),
               std::runtime_error);
  const auto batch =
      decoded<InstallBatchResult>(call("install_package", {{"packageId", "EXBoss"}, {"retailPath", retail()}}));
  EXPECT_THAT(batch.message, StartsWith("Install finished: 0 installed, 1 failed, 0 skipped.\nFailed:\n- task "));
  EXPECT_THAT(batch.message, testing::HasSubstr("session lock poisoned"));

  // For the check the same fault becomes its only warning, and no folder is reported because the
  // scan did not get to give one.
  const auto check = decoded<AddonUpdateCheck>(call("check_qmw_addon_updates", {{"retailPath", retail()}}));
  ASSERT_EQ(check.warnings.size(), 1u);
  EXPECT_THAT(check.warnings[0], testing::HasSubstr("session lock poisoned"));
  EXPECT_FALSE(check.retail_path);
}

TEST_F(InstallCommandsTest, ArgumentsAreReadByKeyBeforeAnythingRuns) {
  // error_start stops where the detail of the error begins, except for the missing kind, where the
  // detail is spelled out as well.
  const struct {
    const char* name;
    const char* arguments;
    const char* error_start;
  } cases[] = {
      {"install_package", R"({"packageId": "EXBoss", "retailPath": null})",
       "invalid args `retailPath` for command `install_package`: "},
      {"install_where", R"({"retailPath": "/x"})",
       "invalid args `kind` for command `install_where`: command install_where missing required key kind"},
      {"install_where", R"({"kind": "fix-everything", "retailPath": "/x", "excludedPackageIds": [1]})",
       "invalid args `excludedPackageIds` for command `install_where`: "},
      {"update_qmw_addons", "{}", "invalid args `retailPath` for command `update_qmw_addons`: "},
      {"check_qmw_addon_updates", R"({"retailPath": 3})",
       "invalid args `retailPath` for command `check_qmw_addon_updates`: "},
  };
  for (const auto& each : cases) {
    const qm::CommandAnswer answer = call_raw(each.name, each.arguments);
    EXPECT_FALSE(answer.success) << each.name;
    EXPECT_THAT(answer.body, StartsWith(each.error_start));
  }
  // No request means the arguments were judged before the scan that these commands otherwise start
  // with.
  EXPECT_EQ(toolkit.requests(), 0);
}

// A NUL in a served add-on folder once named the existing folder before it for the system, and
// the install walked into it without end. Now the row is refused and nothing is touched.
TEST_F(InstallCommandsTest, AServedFolderNameWithANulIsRefusedNotFollowed) {
  qm::ToolkitSnapshot snapshot = fake_service::sample_toolkit();
  qm::ManagedPackage hostile =
      published(package("QuillmarrowRaid", "Quillmarrow Raid Tools", "directZip", "1.1.0", true));
  // The explicit length 17 is 15 letters, the NUL and the x. Built from the bare literal, the
  // string would end at the NUL and be the ordinary folder name.
  hostile.install_targets = {{"addon", "", std::string("QuillmarrowRaid\0x", 17), std::nullopt, {}, false}};
  snapshot.packages = {hostile};
  snapshot.retired_items.clear();
  fake_service::sign_toolkit(snapshot);
  toolkit.set_toolkit(snapshot);

  const auto batch = decoded<InstallBatchResult>(
      call("install_package", {{"packageId", "QuillmarrowRaid"}, {"retailPath", retail()}}));
  EXPECT_EQ(batch.message,
            "Install finished: 0 installed, 0 failed, 1 skipped.\nSkipped:\n- \u2068Quillmarrow Raid Tools\u2069 "
            "skipped: Refused the path \"QuillmarrowRaid\\x00x\": it holds a control character.");
  EXPECT_EQ(installed_toc("QuillmarrowRaid"), "## Version: 1.0.0\n");
  // The archive was published but not requested, so the refusal comes before the download.
  EXPECT_EQ(payloads.requests(), 0);
}

// The scan once made a typed folder that did not exist into a game folder, which the install then
// accepted; now neither writes anything there.
TEST_F(InstallCommandsTest, ATypedFolderThatDoesNotExistIsNeverMadeIntoOne) {
  // The path ends in the right folder name but nothing of it exists. Companion is chosen, a
  // package that needs no download, so the folder is the only obstacle.
  const std::string typed = (home.path() / "Typo" / "_retail_").string();
  const auto batch =
      decoded<InstallBatchResult>(call("install_package", {{"packageId", "Companion"}, {"retailPath", typed}}));
  EXPECT_EQ(batch.message,
            "Install finished: 0 installed, 1 failed, 0 skipped.\nFailed:\n- Select a valid WoW "
            "_retail_ folder before installing.");
  EXPECT_FALSE(fs::exists(home.path() / "Typo"));
}

}  // namespace
}  // namespace install_tests
