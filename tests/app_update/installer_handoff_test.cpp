// The hand-off: a real script staged under Updates, checked and started detached with the
// installer's arguments and its output in the app data folder's log; the refusals that keep
// anything else from running; and the discard.
#include "app_update/installer_handoff.hpp"

#include "app_update/staged_digests.hpp"
#include "app_update/staging_paths.hpp"
#include "common/sha256_text.hpp"
#include "update_fixture.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using app_update_tests::UpdateTest;
namespace app_update = qm::app_update;
namespace fs = std::filesystem;

// Writes its arguments, one a line, and its session id beside itself, a line on each of its
// output streams, then a marker that it is done.
std::string recording_script(const fs::path& output) {
  // The marker is touched last, so once it exists the other files and both output lines are
  // complete. Field 6 of the stat line is the session id; counting by spaces works because the
  // script's file name, shown in field 2, has none. The output path is put between single quotes
  // and must not contain one itself.
  return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + output.string() + ".args'\n" + "cut -d' ' -f6 /proc/$$/stat > '" +
         output.string() + ".sid'\n" + "echo 'installing'\necho 'a warning' >&2\n" + "touch '" + output.string() +
         ".done'\n";
}

// Polls for up to 500 times 10 ms, about five seconds. The last look at the file system decides
// the result, so a file that appears during the final sleep still counts.
bool wait_for(const fs::path& path) {
  for (int attempt = 0; attempt < 500 && !fs::exists(path); ++attempt) std::this_thread::sleep_for(10ms);
  return fs::exists(path);
}

// The helpers differ in one point that the refusals turn on: place only writes the file and its
// record, while stage also makes this process remember the digest.
class InstallerHandoff : public UpdateTest {
 protected:
  // A script where a download puts it (or in another folder), and the record the page gets for it.
  app_update::StagedAppUpdate place(const std::string& version, const std::string& relative_folder = "",
                                    const std::string& script_text = "") {
    // A relative folder puts the script in the data folder but outside Updates, which is what the
    // location refusals need.
    const fs::path folder = relative_folder.empty() ? updates() / version : data.path() / relative_folder;
    const std::string script = script_text.empty() ? recording_script(output) : script_text;
    const fs::path path =
        data.write((folder / "Quillmarrow-Setup.run").lexically_relative(data.path()).string(), script);
    // Digest and size are computed from the very text written, so a fresh record always agrees
    // with its file. Tests that want a disagreement change one side afterwards.
    return {version, path.string(), qm::sha256_hex(script), script.size(), "2026-12-01T00:00:00+00:00"};
  }

  // Staged as a download leaves it: a plain file without the execute bit, whose digest this run knows.
  app_update::StagedAppUpdate stage(const std::string& version, const std::string& relative_folder = "") {
    auto staged = place(version, relative_folder);
    // Without this entry the hand-off refuses even a file whose record is right, as the never
    // downloaded case below shows.
    app_update::staged_digests().remember(staged.installer_path, staged.sha256);
    return staged;
  }

  // Held by the exit thread too, which may outlive the test.
  std::function<void()> exit_request() {
    // The lambda copies the shared pointer and not the fixture's this, so the promise stays valid
    // after the fixture is gone. A promise takes a value only once, so a test can let one hand-off
    // at most reach its exit.
    return [exited = exited] { exited->set_value(); };
  }

  // Splits at line ends without adding an entry after the last one: "/S\n/NORESTART\n" gives two
  // arguments, and a lone line end gives one empty string.
  std::vector<std::string> recorded_arguments() const {
    std::vector<std::string> lines;
    const std::string text = test_support::read_file(output.string() + ".args");
    for (std::string_view rest = text; !rest.empty();) {
      const auto end = rest.find('\n');
      lines.emplace_back(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return lines;
  }

  // This is a stem and not a file: the script adds .args, .sid and .done to it. It can be built
  // from data here because base class members are constructed first.
  fs::path output = data.path() / "ran";
  std::shared_ptr<std::promise<void>> exited = std::make_shared<std::promise<void>>();
};

TEST_F(InstallerHandoff, StartsTheStagedInstallerDetachedWithTheSilentArgumentsThenAsksToExit) {
  const auto staged = stage("0.3.6");
  // An earlier log has to be there for the check further down to show that it is replaced and not
  // appended to.
  data.write("Quillmarrow/installer.log", "the run before\n");
  auto exit_done = exited->get_future();

  ASSERT_EQ(app_update::install_app_update(staged, std::nullopt, exit_request()), std::nullopt);
  // A wait of zero only polls. A timeout means the exit callback had not yet run when the install
  // call returned.
  EXPECT_EQ(exit_done.wait_for(0ms), std::future_status::timeout) << "the command answers before the exit";

  ASSERT_TRUE(wait_for(output.string() + ".done"));
  EXPECT_EQ(recorded_arguments(), (std::vector<std::string>{"/S", "/NORESTART"}));
  const std::string sid = test_support::read_file(output.string() + ".sid");
  // Having a session of its own keeps the installer from being tied to the terminal or session of
  // the application that is about to exit.
  EXPECT_NE(std::stol(sid), static_cast<long>(::getsid(0))) << "the installer runs in a session of its own";
  EXPECT_TRUE(fs::status(staged.installer_path).permissions() != fs::perms::none);
  // The file was staged without this bit, so the hand-off must have added it before starting the
  // script.
  EXPECT_NE(fs::status(staged.installer_path).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(test_support::read_file(app_update::installer_log_path()), "installing\na warning\n")
      << "both output streams, and nothing of the earlier run";
  EXPECT_EQ(exit_done.wait_for(5s), std::future_status::ready);
}

TEST(InstallerArguments, OnlyTheInteractiveWordsDropTheSilentSwitches) {
  const std::vector<std::string> silent{"/S", "/NORESTART"};
  // The mode is trimmed and compared without regard to case, so "  Interactive " and "UI" count.
  // Words that are not recognised, such as quiet, fall back to the silent switches, as do an empty
  // and an absent mode.
  const std::vector<std::pair<std::optional<std::string>, std::vector<std::string>>> cases = {
      {std::nullopt, silent}, {"silent", silent}, {"", silent},   {"quiet", silent},
      {"  Interactive ", {}}, {"UI", {}},         {"visible", {}}};
  for (const auto& [mode, arguments] : cases)
    EXPECT_EQ(app_update::installer_arguments(mode), arguments) << mode.value_or("(absent)");
}

TEST_F(InstallerHandoff, InteractiveModeStartsItWithoutArguments) {
  ASSERT_EQ(app_update::install_app_update(stage("0.3.6"), " interactive ", exit_request()), std::nullopt);
  ASSERT_TRUE(wait_for(output.string() + ".done"));
  EXPECT_EQ(recorded_arguments(), std::vector<std::string>{""}) << "printf prints one empty line for no arguments";
}

TEST_F(InstallerHandoff, RefusesWhatIsNotTheVerifiedStagedFile) {
  // The full message is compared, so each case proves which check refused it and not merely that
  // something did.
  const auto expect_refused = [&](const app_update::StagedAppUpdate& staged, const std::string& message) {
    EXPECT_EQ(app_update::install_app_update(staged, "silent", exit_request()), message);
  };

  // The digest of this file is remembered and correct, so its location is the only reason left to
  // refuse it.
  const auto outside = stage("0.3.6", "Elsewhere");
  expect_refused(outside, "Refusing to launch installer outside the staging directory (" +
                              fs::canonical(outside.installer_path).string() + ")");

  // A link inside Updates that leads outside is refused by where it leads.
  fs::create_directories(updates() / "0.3.7");
  const fs::path link = updates() / "0.3.7" / "Quillmarrow-Setup.run";
  fs::create_symlink(outside.installer_path, link);
  auto linked = outside;
  linked.installer_path = link.string();
  expect_refused(linked, "Refusing to launch installer outside the staging directory (" +
                             fs::canonical(outside.installer_path).string() + ")");

  const std::string mismatch =
      "Staged installer failed integrity check: Staged installer sha256 does not match release metadata.";
  auto tampered = stage("0.3.6");
  // The file is untouched and remembered; only the record is wrong. The record's digest is
  // therefore compared too, besides the remembered one.
  tampered.sha256 = std::string(64, '0');
  expect_refused(tampered, mismatch);

  // The page's record vouches for nothing: a file swapped after the download is refused even
  // when the record sent back carries the new file's digest, and so is one this run never downloaded.
  stage("0.3.6");
  // This overwrites the staged file without remembering it, so record and file agree and only the
  // digest kept by this process differs. The new script would leave the .args file that the last
  // check looks for.
  const auto swapped = place("0.3.6", "", "#!/bin/sh\ntouch '" + output.string() + ".args'\n");
  expect_refused(swapped, mismatch);
  const auto never_downloaded = place("0.3.8");
  expect_refused(never_downloaded, "Staged installer failed integrity check: Installer is not staged.");

  auto missing = stage("0.3.6");
  fs::remove(missing.installer_path);
  expect_refused(missing, "Installer is not staged at " + missing.installer_path);

  auto folder = stage("0.3.6");
  // The path exists and lies inside Updates, but it is a folder, which gets the same answer as a
  // missing file.
  folder.installer_path = (updates() / "0.3.6").string();
  expect_refused(folder, "Installer is not staged at " + folder.installer_path);

  EXPECT_FALSE(fs::exists(output.string() + ".args")) << "nothing ran";
}

TEST_F(InstallerHandoff, AcceptsAPathThatReachesUpdatesThroughDotDot) {
  auto staged = stage("0.3.6");
  // The digest was remembered under the plain path, so the hand-off has to resolve the dots before
  // looking it up as well as before checking the location.
  staged.installer_path = (updates() / "0.3.6" / ".." / "0.3.6" / "Quillmarrow-Setup.run").string();
  ASSERT_EQ(app_update::install_app_update(staged, "silent", exit_request()), std::nullopt);
  ASSERT_TRUE(wait_for(output.string() + ".done"));
}

// A version that was never staged and a missing Updates folder both count as success, so
// discarding can be repeated. A given version is trimmed first.
TEST_F(InstallerHandoff, DiscardRemovesOneVersionOrAllOfThem) {
  EXPECT_EQ(app_update::cancel_app_update(std::nullopt), std::nullopt) << "no Updates folder yet";

  stage("0.3.6");
  stage("0.3.7");
  // A partial download beside the installer goes too, because the version's whole folder is
  // removed.
  data.write("Quillmarrow/Updates/0.3.7/Quillmarrow-Setup.run.part", "partial");
  EXPECT_EQ(app_update::cancel_app_update("0.9.9"), std::nullopt) << "never staged";
  EXPECT_TRUE(fs::exists(updates() / "0.3.6"));

  EXPECT_EQ(app_update::cancel_app_update(" 0.3.7 "), std::nullopt);
  EXPECT_FALSE(fs::exists(updates() / "0.3.7"));
  EXPECT_TRUE(fs::exists(updates() / "0.3.6"));

  stage("0.3.7");
  // A version that is blank after trimming means the same as none, and so clears every version at
  // once.
  EXPECT_EQ(app_update::cancel_app_update("   "), std::nullopt);
  EXPECT_FALSE(fs::exists(updates()));
  EXPECT_TRUE(fs::exists(data.path() / "Quillmarrow")) << "only Updates goes";
}

TEST_F(InstallerHandoff, DiscardReportsAFolderItCannotRemove) {
  if (::geteuid() == 0) GTEST_SKIP() << "root removes anything";
  stage("0.3.6");
  // On POSIX systems deleting a file needs write permission on its folder, so taking it from the
  // folder is enough to block the removal.
  fs::permissions(updates() / "0.3.6", fs::perms::owner_write, fs::perm_options::remove);
  const auto error = app_update::cancel_app_update("0.3.6");
  // The permission comes back before any check, so the temporary folder can still be deleted when
  // a check fails.
  fs::permissions(updates() / "0.3.6", fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("Permission denied (os error 13)"), std::string::npos) << *error;
}

}  // namespace
