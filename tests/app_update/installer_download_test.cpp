// Downloading and staging the installer over loopback: the folder layout under Updates, the
// progress events on the way, the cache, and the downloads that must never be staged.
#include "app_update/installer_download.hpp"

#include "app_update/staging_paths.hpp"
#include "common/sha256_text.hpp"
#include "json/codec.hpp"
#include "support/killed_writer.hpp"
#include "update_fixture.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace {

using namespace std::chrono_literals;
using app_update_tests::RecordingEvents;
using app_update_tests::UpdateTest;
using Fault = fake_service::AppReleaseRoutes::Fault;
namespace app_update = qm::app_update;

// The script line takes 17 bytes, and each filler byte is chosen from the length so far: the first
// is 'a' + 17, an 'r'. The same size therefore gives the same bytes every time, which lets a test
// call this again to get the expected contents. A size under 17 still returns the whole script
// line.
std::string installer_bytes(std::size_t size) {
  std::string bytes = "#!/bin/sh\nexit 0\n";
  while (bytes.size() < size) bytes += static_cast<char>('a' + bytes.size() % 26);
  return bytes;
}

// The files left in a folder, by name.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  // With the error code overload a folder that does not exist gives an empty list instead of an
  // exception, so an expectation of no names holds whether the folder is empty or was never made.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) names.push_back(entry.path().filename());
  // Directory iteration has no defined order, so the names are sorted before they are compared
  // with a fixed list.
  std::ranges::sort(names);
  return names;
}

// An absent key gives a null pointer, which is different from a key that holds null. The test
// without a known total depends on telling the two apart; callers that dereference the result
// expect the key to be there.
const qm::json::Value* member(const RecordingEvents::Event& event, std::string_view key) {
  return event.payload.find(key);
}

class InstallerDownload : public UpdateTest {
 protected:
  // The release is read back from the service's own JSON, so its address and digest are the ones
  // the service really serves. Tests get a copy and may change its fields without altering what is
  // published. The JSON has to decode, as the result is dereferenced directly.
  app_update::AppRelease published(std::string version, std::string bytes) {
    releases.publish(std::move(version), std::move(bytes));
    return *qm::json::decode<app_update::AppRelease>(releases.release_json());
  }
};

TEST_F(InstallerDownload, StagesTheVerifiedInstallerInItsVersionFolderAndReportsProgress) {
  // In pieces of 16 KiB, 96 KiB makes six, sent 200 ms apart, so the body takes about a second and
  // leaves room for the three or more downloading reports expected below.
  const std::string bytes = installer_bytes(96 * 1024);
  // Pieces farther apart than the download's progress interval (150 ms): a busy machine that
  // bunches some of their reads still sees several reports.
  releases.set_pacing(16 * 1024, 200ms);
  auto release = published("0.3.6", bytes);
  std::string upper = qm::sha256_hex(bytes);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The digest is given in upper case with spaces around it, so the download only passes if it is
  // trimmed and lowered before the comparison.
  release.sha256 = "  " + upper + "  ";

  const auto staged = app_update::download_and_stage_installer(release, &events);
  ASSERT_TRUE(staged) << staged.error();

  const auto installer = updates() / "0.3.6" / "Quillmarrow-Setup.run";
  EXPECT_EQ(staged->installer_path, installer.string());
  EXPECT_EQ(staged->version, "0.3.6");
  EXPECT_EQ(staged->sha256, qm::sha256_hex(bytes)) << "trimmed and lower case";
  EXPECT_EQ(staged->size_bytes, bytes.size());
  EXPECT_EQ(test_support::read_file(installer), bytes);
  EXPECT_EQ(names_in(updates()), std::vector<std::string>{"0.3.6"});
  EXPECT_EQ(names_in(updates() / "0.3.6"), std::vector<std::string>{"Quillmarrow-Setup.run"}) << "no partial file left";

  const auto all = events.events();
  const auto phases = events.phases();
  // Six is the smallest valid run: connecting, three downloading, verifying and staged. Stopping
  // here when there are fewer also keeps the indexing from both ends below within range.
  ASSERT_GE(phases.size(), 6u);
  EXPECT_EQ(phases.front(), "connecting");
  EXPECT_EQ(phases[phases.size() - 2], "verifying");
  EXPECT_EQ(phases.back(), "staged");
  EXPECT_GE(std::ranges::count(phases, "downloading"), 3) << "the first, and periodic ones for a slow body";
  for (const auto& event : all) {
    EXPECT_EQ(event.channel, "app-update://progress");
    EXPECT_EQ(*member(event, "version"), qm::json::Value("0.3.6"));
  }
  // Comparing the whole text pins the key order and shows that percent is written as null, while
  // totalBytes is left out before the server has answered.
  EXPECT_EQ(all[0].text, R"({"version":"0.3.6","downloadedBytes":0,"percent":null,"phase":"connecting"})");
  // The second event is the first downloading report: nothing received yet, but the total already
  // known.
  EXPECT_EQ(*member(all[1], "downloadedBytes"), qm::json::Value(0));
  EXPECT_EQ(*member(all[1], "totalBytes"), qm::json::Value(bytes.size()));
  std::uint64_t previous = 0;
  // The first two events and the last two are checked separately, so with eight events this visits
  // indexes 2 to 5. Adding 2 to the index avoids subtracting from an unsigned size. The counts
  // must strictly rise, and each percentage must follow from its own count: 49152 of 98304 bytes
  // is 50.
  for (std::size_t index = 2; index + 2 < all.size(); ++index) {
    const auto count = *member(all[index], "downloadedBytes")->get_if<std::uint64_t>();
    EXPECT_GT(count, previous);
    const double percent = *member(all[index], "percent")->get_if<double>();
    EXPECT_DOUBLE_EQ(percent, static_cast<double>(count) / static_cast<double>(bytes.size()) * 100.0);
    previous = count;
  }
  EXPECT_EQ(*member(all[all.size() - 2], "downloadedBytes"), qm::json::Value(bytes.size()));
  EXPECT_EQ(*member(all[all.size() - 2], "percent"), qm::json::Value(100.0));
  // The closing event goes back to zero bytes and a null percentage, so a listener has to
  // recognise completion by the phase and not by the numbers.
  EXPECT_EQ(all.back().text, R"({"version":"0.3.6","downloadedBytes":0,"percent":null,"phase":"staged",)"
                             R"("message":"Installer verified and staged."})");
}

// The request counter tells reuse from download: it stays at 1 for the second call, and goes to 2
// once the file on disk no longer matches the release.
TEST_F(InstallerDownload, ReusesAStagedInstallerThatStillMatchesAndReplacesOneThatChanged) {
  const auto release = published("0.3.6", installer_bytes(4096));
  ASSERT_TRUE(app_update::download_and_stage_installer(release, nullptr));
  ASSERT_EQ(releases.installer_requests(), 1);

  auto again = app_update::download_and_stage_installer(release, &events);
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(releases.installer_requests(), 1) << "nothing downloaded";
  // A reused installer gives this one event, with no connecting or verifying before it.
  EXPECT_EQ(events.phases(), std::vector<std::string>{"cached"});
  EXPECT_EQ(events.events()[0].text, R"({"version":"0.3.6","downloadedBytes":0,"percent":null,"phase":"cached",)"
                                     R"("message":"Installer already downloaded and verified."})");

  const auto installer = updates() / "0.3.6" / "Quillmarrow-Setup.run";
  // The name and folder stay right and only the contents change, so the mere presence of the file
  // must not count as a match. These eight bytes differ from the release in size as well as
  // digest, so the test does not tell which of the two gives them away.
  data.write("Quillmarrow/Updates/0.3.6/Quillmarrow-Setup.run", "tampered");
  again = app_update::download_and_stage_installer(release, nullptr);
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(releases.installer_requests(), 2);
  EXPECT_EQ(test_support::read_file(installer), installer_bytes(4096));
}

TEST_F(InstallerDownload, NeverStagesAnInstallerThatDoesNotMatchOrArrivedIncomplete) {
  const std::string bytes = installer_bytes(200 * 1024);
  const auto release = published("0.3.6", bytes);
  const auto folder = updates() / "0.3.6";

  auto wrong = release;
  // Sixty-four hex digits are a well-formed digest, so the mismatch can only show after the whole
  // body has arrived and been hashed. The expected message has it in lower case, as it is
  // normalised first.
  wrong.sha256 = std::string(64, 'C');
  auto result = app_update::download_and_stage_installer(wrong, &events);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(),
            "Installer sha256 mismatch. Expected " + std::string(64, 'c') + ", computed " + qm::sha256_hex(bytes));
  EXPECT_TRUE(names_in(folder).empty()) << "neither the partial file nor an installer";
  EXPECT_EQ(events.phases().back(), "verifying") << "no event for the failure";

  // An earlier staged copy stays as it was when the next download fails.
  data.write("Quillmarrow/Updates/0.3.6/Quillmarrow-Setup.run", "older copy");
  // The older copy does not match the release, so it is not reused and a download really starts.
  // That it survives shows the installer's final name is not touched until a complete, matching
  // body is there.
  releases.set_cut_short(true);
  result = app_update::download_and_stage_installer(release, nullptr);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("Download interrupted: ")) << result.error();
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"Quillmarrow-Setup.run"});
  EXPECT_EQ(test_support::read_file(folder / "Quillmarrow-Setup.run"), "older copy");

  // The cut has to be switched off first, or the next failure could come from either setting.
  releases.set_cut_short(false);
  releases.set_fault(Fault::not_found);
  result = app_update::download_and_stage_installer(release, nullptr);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("Download failed: HTTP status client error (404 Not Found)"))
      << result.error();

  // An installer announced beyond the download limit is refused before a byte is written.
  service.server().Get("/huge/Quillmarrow-Setup.run", [](const httplib::Request&, httplib::Response& r) {
    // The announced length is 2147483649 bytes, one more than the limit. The shift is done on a
    // size_t because 2 << 30 does not fit in a 32-bit int.
    r.set_content_provider((std::size_t{2} << 30) + 1, "application/octet-stream",
                           [](size_t, size_t length, httplib::DataSink& sink) {
                             // The body is produced in pieces of at most 64 KiB as it is asked
                             // for, so the server never needs the announced 2 GiB in memory.
                             const std::string piece(std::min<std::size_t>(length, 65536), 'x');
                             return sink.write(piece.data(), piece.size());
                           });
  });
  auto huge = release;
  // Only the address changes. Version and digest stay, so this attempt works in the same folder as
  // the earlier copy and must leave it alone.
  huge.url = service.base_url() + "/huge/Quillmarrow-Setup.run";
  EXPECT_EQ(app_update::download_and_stage_installer(huge, nullptr).error(),
            "Download failed: response body larger than 2 GiB for url (" + huge.url + ")");
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"Quillmarrow-Setup.run"}) << "only the earlier copy";

  auto invalid = release;
  invalid.url = "ftp://example.test/a.sh";
  EXPECT_EQ(app_update::download_and_stage_installer(invalid, nullptr).error(), "Release URL must use http or https.");
}

// At the real limits, half a byte a second: no read waits long enough to time out, yet the first
// 30 s bring in less than 1 KiB, so the download gives up then (it would take 11 hours otherwise).
TEST_F(InstallerDownload, GivesUpOnAHostThatDripsItsInstaller) {
  releases.set_pacing(1, 2000ms);
  // These are 20480 bytes at two seconds each, or 40960 seconds in full. The 30 second window sees
  // about 15 of them, far below the 1 KiB needed to go on, so the test itself runs for about half
  // a minute.
  const auto release = published("0.3.6", installer_bytes(20 * 1024));
  const auto result = app_update::download_and_stage_installer(release, nullptr);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Download interrupted: request or response body error for url (" + release.url + ")");
  EXPECT_TRUE(names_in(updates() / "0.3.6").empty()) << "neither the partial file nor an installer";
}

TEST_F(InstallerDownload, RemovesThePartialFileOfAKilledDownloadWhenTheNextStarts) {
  const std::string bytes = installer_bytes(4096);
  const auto release = published("0.3.6", bytes);
  const auto installer = updates() / "0.3.6" / "Quillmarrow-Setup.run";
  const auto partial = test_support::leave_partial_of_killed_writer(installer);
  // Without this check the test would also pass if the helper had left nothing behind to remove.
  ASSERT_TRUE(std::filesystem::exists(partial));

  ASSERT_TRUE(app_update::download_and_stage_installer(release, nullptr));
  EXPECT_EQ(names_in(updates() / "0.3.6"), std::vector<std::string>{"Quillmarrow-Setup.run"});
  EXPECT_EQ(test_support::read_file(installer), bytes);
}

// A total can come from the response's length or from the release's stated size, so both are taken
// away for the first half. The second half gives back only the stated size.
TEST_F(InstallerDownload, ReportsProgressWithoutATotalWhenNoneIsKnown) {
  const std::string bytes = installer_bytes(64 * 1024);
  releases.set_announce_length(false);
  releases.set_pacing(16 * 1024, 200ms);
  auto release = published("0.3.6", bytes);
  release.size_bytes.reset();
  ASSERT_TRUE(app_update::download_and_stage_installer(release, &events));
  const auto all = events.events();
  for (std::size_t index = 2; index + 2 < all.size(); ++index) {
    // An unknown total leaves its key out, while percent keeps its key and holds null.
    EXPECT_EQ(member(all[index], "totalBytes"), nullptr) << all[index].text;
    EXPECT_TRUE(member(all[index], "percent")->is_null()) << all[index].text;
  }
  // Once the body is complete the percentage is 100 even though no total was ever known.
  EXPECT_EQ(*member(all[all.size() - 2], "percent"), qm::json::Value(100.0));

  // A stated size smaller than the body only makes the percentage run past 100.
  RecordingEvents sized;
  // A new version means a new folder. Under 0.3.6 the installer staged above would be reused, and
  // no downloading event would be sent.
  release.version = "0.3.7";
  // The stated size is 32768 for a body of 65536 bytes, so the percentage would reach 200 at the
  // end. The size only serves the display and does not make the download fail.
  release.size_bytes = bytes.size() / 2;
  ASSERT_TRUE(app_update::download_and_stage_installer(release, &sized));
  double highest = 0;
  for (const auto& event : sized.events())
    if (event.payload.find("phase")->get_if<std::string>()->starts_with("downloading"))
      highest = std::max(highest, *member(event, "percent")->get_if<double>());
  EXPECT_GT(highest, 100.0);
}

// The steps follow the path from feed to staged file: nothing newer, no feed, a bad digest, then
// success. A feed that offers the running version ends the call before any event or installer
// request.
TEST_F(InstallerDownload, DownloadsOnlyANewerReleaseTheFeedOffers) {
  releases.publish("0.3.5", installer_bytes(1024));
  auto result = app_update::download_app_update(&events);
  EXPECT_EQ(result.error(), "App is already up to date.");
  EXPECT_TRUE(events.events().empty());
  EXPECT_EQ(releases.installer_requests(), 0);

  releases.set_fault(Fault::not_found);
  result = app_update::download_app_update(&events);
  EXPECT_TRUE(result.error().starts_with("Unable to reach the Quillmarrow update service: ")) << result.error();

  // This fault leaves the feed readable and the version newer, so the call gets past the check and
  // fails only on the downloaded bytes.
  releases.set_fault(Fault::wrong_hash);
  releases.publish("0.3.6", installer_bytes(1024));
  result = app_update::download_app_update(&events);
  EXPECT_TRUE(result.error().starts_with("Installer sha256 mismatch.")) << result.error();

  // The same release now succeeds with no cleaning up in between, so a failed attempt leaves
  // nothing that blocks the next.
  releases.set_fault(Fault::none);
  result = app_update::download_app_update(&events);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->version, "0.3.6");
}

TEST(StagingNames, FolderAndFileNamesComeFromTheVersionAndTheAddress) {
  // Surrounding spaces go, and each character outside the accepted set becomes one underscore, so
  // the two UTF-8 bytes of é give a single one. A name that is empty or only dots becomes unknown,
  // as it could otherwise mean the Updates folder or its parent. In the last row the slashes are
  // replaced, so the dots stay harmless inside one folder name.
  const std::vector<std::pair<std::string, std::string>> folders = {{"1.2.3-beta+5", "1.2.3-beta+5"},
                                                                    {"1.2/3", "1.2_3"},
                                                                    {" 0.3.6 ", "0.3.6"},
                                                                    {"...", "unknown"},
                                                                    {"", "unknown"},
                                                                    {"   ", "unknown"},
                                                                    {"..", "unknown"},
                                                                    {"1.0é", "1.0_"},
                                                                    {"../../x", ".._.._x"}};
  for (const auto& [version, folder] : folders)
    EXPECT_EQ(app_update::app_version_path_segment(version), folder) << version;

  // The name is the last path segment, without query or fragment, percent-decoded. Decoding can
  // bring in new slashes: ..%2F..%2Fevil.sh becomes ../../evil.sh, of which only evil.sh is kept.
  // A name with no extension, or with a decoded question mark or zero byte, falls back to the
  // default, while %FF is not valid UTF-8 and so stays undecoded.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"https://h.test/dl/Setup%20Tool.exe", "Setup Tool.exe"},
      {"https://h.test/dl/setup.exe/", "setup.exe"},
      {"https://h.test/dl/latest", "Quillmarrow-Setup.run"},
      {"https://h.test/dl/...", "Quillmarrow-Setup.run"},
      {"https://h.test/", "Quillmarrow-Setup.run"},
      {" https://h.test/a/b.sh?token=1#x ", "b.sh"},
      {"https://h.test/a/..%2F..%2Fevil.sh", "evil.sh"},
      {"https://h.test/a/x%3Fy.sh", "Quillmarrow-Setup.run"},
      {"https://h.test/a/%FF.sh", "%FF.sh"},
      {"https://h.test/a/bad%00.sh", "Quillmarrow-Setup.run"},
      {"not a url", "Quillmarrow-Setup.run"},
  };
  for (const auto& [url, name] : files) EXPECT_EQ(app_update::installer_file_name(url), name) << url;
}

}  // namespace
