// Installs through the whole pipeline: payloads served over loopback, a temporary game folder,
// and the backup set in a private application data folder.
#include "install/install_pipeline.hpp"

#include "common/app_data_dir.hpp"
#include "common/files/sha256_file.hpp"
#include "common/text/text.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/zip_archive.hpp"
#include "install/backups/backup_index.hpp"
#include "install/transaction/backup_rollback.hpp"
#include "json/codec.hpp"
#include "support/fuse_game_disk.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Calls install_package_core directly with a package, a game folder and a resource folder, without
// the scan or the command dispatcher. The game folder starts with QuillmarrowRaid at 1.0.0 and its
// old.lua, a name absent from the new archive, so that file tells whether the old folder is still
// in place or sits in a backup.
class InstallPipelineTest : public ::testing::Test {
 protected:
  InstallPipelineTest() {
    service.start();
    // Moves the application data folder into the temporary home, so Backups and Staging start out
    // absent in each test.
    env.set("LOCALAPPDATA", (home.path() / "appdata").string()).set("QUILLMARROW_GITHUB_TOKEN", std::nullopt);
    home.write("wow/_retail_/Interface/AddOns/QuillmarrowRaid/QuillmarrowRaid.toc", "## Version: 1.0.0\n");
    home.write("wow/_retail_/Interface/AddOns/QuillmarrowRaid/old.lua", "-- old\n");
  }
  ~InstallPipelineTest() override { service.stop(); }

  fs::path retail() const { return home.path() / "wow" / "_retail_"; }
  fs::path addon_dir() const { return retail() / "Interface" / "AddOns" / "QuillmarrowRaid"; }
  fs::path resources() const { return home.path() / "resources"; }
  fs::path backups() const { return qm::app_data_dir() / "Backups"; }

  std::string digest_of(const std::string& bytes) const {
    const fs::path file = home.write("digest.bin", bytes);
    return *qm::sha256_file(file).hex;
  }

  // A package whose official download is the published file.
  qm::ManagedPackage published(const std::string& source_type, const std::string& file_name, const std::string& bytes,
                               bool is_zip) {
    // The bytes are published and their digest pinned together, so the package installs as it is;
    // tests then change the fields they are about. The address goes into both the source and the
    // download, so a test that drops the download still finds a source URL in place.
    payloads.publish(file_name, bytes);
    qm::ManagedPackage package;
    package.id = "QuillmarrowRaid";
    package.name = "Quillmarrow Raid Tools";
    package.version = "1.1.0";
    package.source.type = source_type;
    package.source.url = payloads.address(file_name);
    qm::PackageDownload download;
    download.url = payloads.address(file_name);
    download.file_name = file_name;
    download.sha256 = digest_of(bytes);
    download.is_zip = is_zip;
    package.download = download;
    package.install_targets = {{"addon", "", std::string("QuillmarrowRaid"), std::nullopt, {}, false}};
    return package;
  }

  // core.lua exists only in this archive, so finding it in the game folder shows that the new
  // release was placed. The first entry is a bare folder entry without content.
  static std::string raid_tools_zip() {
    return fake_service::zip_archive({{"QuillmarrowRaid/", ""},
                                      {"QuillmarrowRaid/QuillmarrowRaid.toc", "## Version: 1.1.0\n"},
                                      {"QuillmarrowRaid/core.lua", "-- new\n"}});
  }

  std::vector<fs::path> backup_indexes() const {
    std::vector<fs::path> found;
    // A directory iterator throws on a folder that does not exist, and before the first backup
    // there is none, so that case answers an empty list.
    if (!fs::exists(backups())) return found;
    for (const auto& entry : fs::recursive_directory_iterator(backups())) {
      if (entry.path().filename() == "backup.json") found.push_back(entry.path());
    }
    return found;
  }

  test_support::TempDir home;
  test_support::ScopedEnv env;
  fake_service::FakeService service;
  fake_service::PayloadRoutes payloads{service};
};

TEST_F(InstallPipelineTest, PinnedArchiveIsExtractedPlacedAndBackedUp) {
  qm::ManagedPackage package = published("serverHosted", "QuillmarrowRaid.zip", raid_tools_zip(), true);
  // Pinned in capitals: compared with the observed lower-case digest ignoring case.
  std::transform(package.download->sha256.begin(), package.download->sha256.end(), package.download->sha256.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });

  const qm::OperationResult result = qm::install::install_package_core(package, retail(), resources());
  // The count of 1 is the whole old folder, kept as a single record of kind "directory"; it is not
  // a count of files, as that folder held two.
  EXPECT_EQ(result, (qm::OperationResult{true, "\u2068Quillmarrow Raid Tools\u2069 installed.", 1}));
  EXPECT_EQ(test_support::read_file(addon_dir() / "core.lua"), "-- new\n");
  EXPECT_EQ(test_support::read_file(addon_dir() / "QuillmarrowRaid.toc"), "## Version: 1.1.0\n");

  const std::vector<fs::path> indexes = backup_indexes();
  ASSERT_EQ(indexes.size(), 1u);
  const auto index = qm::json::decode<qm::install::BackupIndex>(test_support::read_file(indexes[0]));
  ASSERT_TRUE(index) << index.error();
  EXPECT_EQ(index->package_id, "QuillmarrowRaid");
  ASSERT_EQ(index->records.size(), 1u);
  EXPECT_EQ(index->records[0].kind, "directory");
  EXPECT_EQ(test_support::read_file(fs::path(index->records[0].backup_path) / "old.lua"), "-- old\n");

  // The stamp folder went with the install; the package's folder stays, empty.
  const fs::path staging = qm::app_data_dir() / "Staging" / "QuillmarrowRaid";
  EXPECT_TRUE(fs::is_directory(staging));
  EXPECT_TRUE(fs::is_empty(staging));
}

// Folders spelled in another case are the folder the game sees; two files that differ only in
// case would leave one of them lost, so such an archive is refused, naming both, before any change.
TEST_F(InstallPipelineTest, AnArchiveWhoseFilesDifferOnlyInCaseIsRefusedNamingBoth) {
  // a.lua comes first, so the later A.lua is the entry refused and a.lua the one it is compared
  // with. The differently spelled folder in the last entry is not the reason: the second archive
  // below has it too and installs.
  const qm::ManagedPackage clashing =
      published("directZip", "Clash.zip",
                fake_service::zip_archive({{"QuillmarrowRaid/QuillmarrowRaid.toc", "## Version: 1.1.0\n"},
                                           {"QuillmarrowRaid/a.lua", "-- first\n"},
                                           {"QuillmarrowRaid/A.lua", "-- second\n"},
                                           {"quillmarrowraid/Stray.lua", "-- stray\n"}}),
                true);
  EXPECT_EQ(qm::install::install_package_core(clashing, retail(), resources()).message,
            "\u2068Quillmarrow Raid Tools\u2069 install failed: Refused the zip entry "
            "\"QuillmarrowRaid/A.lua\": another entry of the archive is named "
            "\"QuillmarrowRaid/a.lua\", which differs from it only in letter case.");
  // The refusal comes before the backup as well as before placing: the old file is there and no
  // index was written.
  EXPECT_EQ(test_support::read_file(addon_dir() / "old.lua"), "-- old\n");
  EXPECT_TRUE(backup_indexes().empty());

  // With only the folder's case differing, both entries merge into the QuillmarrowRaid folder
  // already on disk, so Stray.lua is found there and one folder is backed up.
  const qm::ManagedPackage merged =
      published("directZip", "Merged.zip",
                fake_service::zip_archive({{"QuillmarrowRaid/QuillmarrowRaid.toc", "## Version: 1.1.0\n"},
                                           {"quillmarrowraid/Stray.lua", "-- stray\n"}}),
                true);
  EXPECT_EQ(qm::install::install_package_core(merged, retail(), resources()),
            (qm::OperationResult{true, "\u2068Quillmarrow Raid Tools\u2069 installed.", 1}));
  EXPECT_EQ(test_support::read_file(addon_dir() / "Stray.lua"), "-- stray\n");
}

// The game on the drive it shares with Windows, its folders spelled by the player's own tools:
// the install replaces the add-on where the folder lists it, and the rollback puts back every byte.
TEST_F(InstallPipelineTest, InstallAndRollbackOnACaseInsensitiveDriveKeepTheFoldersOwnNames) {
  // lowntfs-3g's ignore_case lists every name in lower case.
  const struct {
    test_support::FuseFileSystem kind;
    const char* listed_addon;
  } drives[] = {
      {test_support::FuseFileSystem::exfat, "interface/Addons/QuillmarrowRaid"},
      {test_support::FuseFileSystem::ntfs_ignoring_case, "interface/addons/quillmarrowraid"},
  };
  for (const auto& drive : drives) {
    const test_support::FuseGameDisk disk(drive.kind);
    // GTEST_SKIP returns from the test, so a drive that cannot be mounted also ends the loop, and
    // the drives after it are not tried.
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    const fs::path game = disk.path() / "_retail_";
    // Created as interface/Addons, not the Interface/AddOns the other tests use, so the recorded
    // path below shows whether the drive's spelling was taken up.
    fs::create_directories(game / "interface/Addons/QuillmarrowRaid");
    std::ofstream(game / "interface/Addons/QuillmarrowRaid/QuillmarrowRaid.toc") << "## Version: 1.0.0\n";
    std::ofstream(game / "interface/Addons/QuillmarrowRaid/old.lua") << "-- old\n";
    const auto before = test_support::entry_tree(game);

    const qm::ManagedPackage package = published("directZip", "QuillmarrowRaid.zip", raid_tools_zip(), true);
    EXPECT_EQ(qm::install::install_package_core(package, game, resources()),
              (qm::OperationResult{true, "\u2068Quillmarrow Raid Tools\u2069 installed.", 1}));
    EXPECT_EQ(test_support::read_file(game / drive.listed_addon / "core.lua"), "-- new\n");
    // back() is enough because the backups are removed at the end of each round, so one index
    // exists here. If they stayed, the next drive could read the record of the one before.
    const auto index = qm::json::decode<qm::install::BackupIndex>(test_support::read_file(backup_indexes().back()));
    ASSERT_TRUE(index) << index.error();
    ASSERT_EQ(index->records.size(), 1u);
    // The record keeps the path in the drive's own spelling: for the second drive that is
    // interface/addons/quillmarrowraid, although the folder was created with capitals.
    EXPECT_EQ(index->records[0].original_path, (game / drive.listed_addon).string());

    // The rollback is given only the game folder, so what to restore has to come from the backup
    // the install wrote. Its message shows the name without the isolate marks the install messages
    // use.
    EXPECT_EQ(qm::install::rollback_latest_in(game),
              (qm::OperationResult{true, "Rolled back Quillmarrow Raid Tools.", 1}));
    EXPECT_EQ(test_support::entry_tree(game), before);
    fs::remove_all(backups());
  }
}

TEST_F(InstallPipelineTest, FailedDownloadsAndDigestsLeaveTheGameFolderAlone) {
  // message_start ends where the text starts to vary: at the URL for the two HTTP errors and at
  // the digests for the tampered file.
  const struct {
    fake_service::PayloadRoutes::Fault fault;
    const char* message_start;
  } cases[] = {
      {fake_service::PayloadRoutes::Fault::not_found,
       "\u2068Quillmarrow Raid Tools\u2069 install failed: HTTP status client error (404 Not Found) for url ("},
      {fake_service::PayloadRoutes::Fault::server_error,
       "\u2068Quillmarrow Raid Tools\u2069 install failed: HTTP status server error (500 Internal Server Error) for "
       "url ("},
      {fake_service::PayloadRoutes::Fault::tampered, "Hash mismatch for \u2068Quillmarrow Raid Tools\u2069. Expected "},
  };
  for (const auto& each : cases) {
    const qm::ManagedPackage package = published("directZip", "QuillmarrowRaid.zip", raid_tools_zip(), true);
    // The package is complete and correctly pinned; only the service's answer is spoilt. With
    // tampered the download itself goes through and it is the digest comparison that stops the
    // install, hence the different message.
    payloads.set_fault(each.fault);
    const qm::OperationResult result = qm::install::install_package_core(package, retail(), resources());
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.backup_count, 0u);
    EXPECT_THAT(result.message, StartsWith(each.message_start));
    EXPECT_FALSE(fs::exists(addon_dir() / "core.lua")) << result.message;
    EXPECT_TRUE(backup_indexes().empty());
  }
}

TEST_F(InstallPipelineTest, HashMismatchQuotesThePinAsWrittenAndTheObservedDigest) {
  qm::ManagedPackage package = published("directZip", "QuillmarrowRaid.zip", raid_tools_zip(), true);
  const std::string observed = package.download->sha256;
  std::string pinned = observed;
  // One digit is changed to a capital that differs from it even ignoring case: an 'a' becomes 'B',
  // while a '3' or an 'f' becomes 'A'. Using 'A' throughout would leave an 'a' equal in a
  // comparison that ignores case. The capital also shows that the message quotes the pin as
  // written.
  pinned[10] = pinned[10] == 'a' ? 'B' : 'A';
  package.download->sha256 = "  " + pinned + "\n";

  const qm::OperationResult result = qm::install::install_package_core(package, retail(), resources());
  // The blanks and the newline around the pin are gone from the message, but its capital letter
  // stays.
  EXPECT_EQ(result.message,
            "Hash mismatch for \u2068Quillmarrow Raid Tools\u2069. Expected " + pinned + ", got " + observed + ".");
  EXPECT_EQ(test_support::read_file(addon_dir() / "old.lua"), "-- old\n");
}

TEST_F(InstallPipelineTest, PinIsTakenFromTheDownloadThenThePackageOrTheInstallIsBlocked) {
  const std::string digest = std::string(64, 'a');
  // A pin counts if, once trimmed, it is 64 hex digits of either case. The download's is tried
  // first: 63 digits, or 63 and a g, pass the choice on to the package's own. When that fails as
  // well, here with 65 digits, the answer is empty. The accepted value comes back trimmed and with
  // its case kept.
  const struct {
    std::string download_sha;
    std::optional<std::string> package_sha;
    std::optional<std::string> pinned;
  } cases[] = {
      {digest, std::nullopt, digest},
      {" " + std::string(64, 'F') + " ", std::nullopt, std::string(64, 'F')},
      {std::string(63, 'a'), std::string(64, 'b'), std::string(64, 'b')},
      {std::string(63, 'a') + "g", " " + std::string(64, 'C'), std::string(64, 'C')},
      {std::string(63, 'a') + "g", std::string(65, 'c'), std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& each : cases) {
    qm::ManagedPackage package;
    package.download = qm::PackageDownload{};
    package.download->sha256 = each.download_sha;
    package.sha256 = each.package_sha;
    EXPECT_EQ(qm::install::expected_sha256(package), each.pinned) << each.download_sha;
  }

  qm::ManagedPackage unpinned = published("serverHosted", "QuillmarrowRaid.zip", raid_tools_zip(), true);
  // One digit short and with no sha256 on the package itself, so expected_sha256 finds no pin, and
  // allow_unpinned is not set either.
  unpinned.download->sha256 = std::string(63, 'a');
  const qm::OperationResult blocked = qm::install::install_package_core(unpinned, retail(), resources());
  EXPECT_EQ(blocked, qm::operation_failure(
                         "\u2068Quillmarrow Raid Tools\u2069 is blocked because it has no pinned sha256. Publish "
                         "a sha256 in server data or enable allowUnpinned for this official source."));
  // Blocked before anything starts: the staging folder was not made and the payload was not
  // requested.
  EXPECT_FALSE(fs::exists(qm::app_data_dir() / "Staging"));
  EXPECT_EQ(payloads.requests(), 0);
}

TEST_F(InstallPipelineTest, UnpinnedInstallReportsTheObservedDigest) {
  qm::ManagedPackage package = published("directZip", "QuillmarrowRaid.zip", raid_tools_zip(), true);
  const std::string observed = package.download->sha256;
  package.download->sha256.clear();
  package.source.allow_unpinned = true;
  const qm::OperationResult result = qm::install::install_package_core(package, retail(), resources());
  // With allow_unpinned the empty pin does not block: the install succeeds, and its message says
  // that nothing was verified and gives the digest it computed.
  EXPECT_EQ(result.message,
            "\u2068Quillmarrow Raid Tools\u2069 installed without sha256 verification. Observed sha256: " + observed);
  EXPECT_TRUE(result.success);
}

TEST_F(InstallPipelineTest, ServerHostedFailureFallsBackToTheShippedCopy) {
  home.write("resources/AddOns/QuillmarrowRaid/QuillmarrowRaid.toc", "## Version: 1.0.5\n");
  home.write("resources/AddOns/QuillmarrowRaid/shipped.lua", "-- shipped\n");
  // The source type is matched ignoring case, so this spelling still gets the serverHosted
  // fallback. The shipped copy lies under the resource folder, while source.url goes on pointing
  // at the failing download.
  const qm::ManagedPackage package = published("SERVERHOSTED", "QuillmarrowRaid.zip", raid_tools_zip(), true);
  payloads.set_fault(fake_service::PayloadRoutes::Fault::not_found);

  const qm::OperationResult result = qm::install::install_package_core(package, retail(), resources());
  EXPECT_TRUE(result.success) << result.message;
  // The fallback is a success, yet the message carries the failure of the download inside it, so
  // the reason stays visible.
  EXPECT_THAT(result.message,
              StartsWith("\u2068Quillmarrow Raid Tools\u2069 installed from bundled fallback (server unavailable: "
                         "\u2068Quillmarrow Raid Tools\u2069 install failed: HTTP status client error (404"));
  EXPECT_EQ(test_support::read_file(addon_dir() / "shipped.lua"), "-- shipped\n");

  // Other sources have no fallback: the payload failure is the answer.
  qm::ManagedPackage direct = package;
  direct.source.type = "directZip";
  EXPECT_THAT(qm::install::install_package_core(direct, retail(), resources()).message,
              StartsWith("\u2068Quillmarrow Raid Tools\u2069 install failed: HTTP status client error (404"));
}

TEST_F(InstallPipelineTest, BundledAddonNeedsNoPinAndNoDownload) {
  home.write("resources/AddOns/QuillmarrowRaid/QuillmarrowRaid.toc", "## Version: 1.0.5\n");
  // source.url still holds the payload's address and the service would answer it, so the zero
  // requests at the end show that a bundled add-on is taken from the resource folder. With no
  // download and allow_unpinned off, nothing but the source type exempts it from a pin.
  qm::ManagedPackage package = published("BundledAddon", "QuillmarrowRaid.zip", raid_tools_zip(), true);
  package.download.reset();
  package.source.allow_unpinned = false;
  const qm::OperationResult result = qm::install::install_package_core(package, retail(), resources());
  EXPECT_TRUE(result.success) << result.message;
  EXPECT_EQ(test_support::read_file(addon_dir() / "QuillmarrowRaid.toc"), "## Version: 1.0.5\n");
  EXPECT_EQ(payloads.requests(), 0);
}

TEST_F(InstallPipelineTest, LocalPayloadIsCopiedInAndAnArchiveByItsExtension) {
  const std::string bytes = raid_tools_zip();
  // With the download dropped below there is no is_zip flag, so the extension decides that this is
  // an archive; it is in capitals to show that case does not matter.
  const fs::path local = home.write("downloads/QuillmarrowRaid.ZIP", bytes);
  qm::ManagedPackage package = published("directFile", "unused.zip", bytes, true);
  package.download.reset();
  package.source.url = local.string();
  package.sha256 = digest_of(bytes);
  package.origin = qm::PackageOrigin::local_manifest_file;
  EXPECT_EQ(qm::install::install_package_core(package, retail(), resources()),
            (qm::OperationResult{true, "\u2068Quillmarrow Raid Tools\u2069 installed.", 1}));
  EXPECT_EQ(test_support::read_file(addon_dir() / "core.lua"), "-- new\n");
  EXPECT_EQ(payloads.requests(), 0);

  package.source.url = (home.path() / "downloads" / "gone.zip").string();
  // The missing file is reported in the system's words; 2 is ENOENT. The pin is still set but
  // plays no part, as there are no bytes to digest.
  EXPECT_EQ(qm::install::install_package_core(package, retail(), resources()).message,
            "\u2068Quillmarrow Raid Tools\u2069 install failed: No such file or directory (os error 2)");
}

TEST_F(InstallPipelineTest, SingleFileGoesToEveryTargetWithItsOwnBackup) {
  home.write("wow/_retail_/Interface/ICONS/raid_marker.tga", "old icon");
  home.write("wow/_retail_/Interface/AddOns/QuillmarrowRaid/Media/raid_marker.tga", "old media");
  // The three target types read their path differently: ICONS ignores it and uses Interface/ICONS,
  // file takes it as a folder and adds the download's file name, and config takes it as the file
  // itself, so the content becomes Settings.lua.
  qm::ManagedPackage package = published("directFile", "raid_marker.tga", "new icon", false);
  package.install_targets = {
      {"ICONS", "ignored", std::nullopt, std::nullopt, {}, false},
      {"file", "Interface/AddOns/QuillmarrowRaid/Media", std::nullopt, std::nullopt, {}, false},
      {"config", "Interface/AddOns/QuillmarrowRaid/Settings.lua", std::nullopt, std::nullopt, {}, false},
  };
  const qm::OperationResult result = qm::install::install_package_core(package, retail(), resources());
  // Three files are placed but only two backups counted, because Settings.lua did not exist
  // before.
  EXPECT_EQ(result, (qm::OperationResult{true, "\u2068Quillmarrow Raid Tools\u2069 installed.", 2}));
  EXPECT_EQ(test_support::read_file(retail() / "Interface/ICONS/raid_marker.tga"), "new icon");
  EXPECT_EQ(test_support::read_file(addon_dir() / "Media/raid_marker.tga"), "new icon");
  EXPECT_EQ(test_support::read_file(addon_dir() / "Settings.lua"), "new icon");

  const std::vector<fs::path> indexes = backup_indexes();
  ASSERT_EQ(indexes.size(), 1u);
  const auto index = qm::json::decode<qm::install::BackupIndex>(test_support::read_file(indexes[0]));
  ASSERT_TRUE(index && index->records.size() == 2u);
  // The records follow the order of the targets, so the icon comes first. Both files have the same
  // name, and their different contents show that neither backup overwrote the other.
  EXPECT_EQ(test_support::read_file(index->records[0].backup_path), "old icon");
  EXPECT_EQ(test_support::read_file(index->records[1].backup_path), "old media");
}

TEST_F(InstallPipelineTest, SingleFileNeverLeavesTheGameFolder) {
  qm::ManagedPackage package = published("directFile", "notes.lua", "-- notes", false);
  package.install_targets = {
      {"file", "Interface/AddOns/Notes", std::nullopt, std::nullopt, {}, false},
      {"file", "../outside", std::nullopt, std::nullopt, {}, false},
  };
  const qm::OperationResult result = qm::install::install_package_core(package, retail(), resources());
  EXPECT_FALSE(result.success);
  EXPECT_THAT(result.message, StartsWith("\u2068Quillmarrow Raid Tools\u2069 install failed: "));
  EXPECT_THAT(result.message, HasSubstr("outside the game folder"));
  EXPECT_FALSE(fs::exists(home.path() / "wow" / "outside"));
  // The package's paths are judged before anything is placed, so not even the first target is.
  EXPECT_FALSE(fs::exists(retail() / "Interface/AddOns/Notes/notes.lua"));
  EXPECT_TRUE(backup_indexes().empty());

  package.install_targets = {{"file", "Interface/AddOns/Notes", std::nullopt, std::nullopt, {}, false}};
  package.download->file_name = "../../../../escaped.lua";
  // Four steps up from Interface/AddOns/Notes lead through AddOns, Interface and _retail_ to wow,
  // so escaped.lua would lie just outside the game folder. The message gives the file name, not
  // the target, as the reason.
  EXPECT_THAT(qm::install::install_package_core(package, retail(), resources()).message,
              HasSubstr("Refused the file name \"../../../../escaped.lua\""));
  EXPECT_FALSE(fs::exists(home.path() / "wow" / "escaped.lua"));

  // Nothing placed is no install: no targets, or an archive whose only target is of a type that places nothing.
  package.download->file_name = "notes.lua";
  package.install_targets.clear();
  // Both cases below answer this same failure: an install that placed no file is not reported as a
  // success, even though the payload itself was in order.
  const qm::OperationResult nothing =
      qm::operation_failure("\u2068Quillmarrow Raid Tools\u2069 install failed: its install targets placed no file.");
  EXPECT_EQ(qm::install::install_package_core(package, retail(), resources()), nothing);
  qm::ManagedPackage archive = published("direct", "raid.zip", raid_tools_zip(), true);
  archive.install_targets = {{"weakaura", "x", std::nullopt, std::nullopt, {}, false}};
  EXPECT_EQ(qm::install::install_package_core(archive, retail(), resources()), nothing);
}

TEST_F(InstallPipelineTest, SingleFileTargetPathsAreTrimmed) {
  qm::ManagedPackage package = published("directFile", "notes.lua", "-- notes", false);
  package.install_targets = {
      {"file", "  Interface/AddOns/Notes  ", std::nullopt, std::nullopt, {}, false},
      {"config", "   ", std::nullopt, std::nullopt, {}, false},
  };
  EXPECT_EQ(qm::install::install_package_core(package, retail(), resources()),
            (qm::OperationResult{true, "\u2068Quillmarrow Raid Tools\u2069 installed.", 0}));
  EXPECT_EQ(test_support::read_file(retail() / "Interface/AddOns/Notes/notes.lua"), "-- notes");
  // A blank path names the game folder itself.
  EXPECT_EQ(test_support::read_file(retail() / "notes.lua"), "-- notes");
  // An untrimmed blank path could have left a folder named with three spaces in the game folder;
  // this looks for an entry like that.
  for (const auto& entry : fs::directory_iterator(retail()))
    EXPECT_FALSE(qm::is_blank(entry.path().filename().string())) << entry.path();
}

}  // namespace
}  // namespace install_tests
