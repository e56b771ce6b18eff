// Closing the window as a player closes it (the window manager's close request) while a download
// hangs, or while an install unpacks its archive: the window leaves the screen at once, the
// transfer still running is aborted, the process ends, and the next start finds the old add-on
// whole and nothing left of the download.
#include "common/data_folder_lock.hpp"
#include "e2e/support/app_process.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "e2e/support/x11_windows.hpp"
#include "fake-service/app_release_routes.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/large_addon.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "fake-service/zip_archive.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using e2e::Json;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kRaidAddon = "QuillmarrowRaid";
#ifdef QM_SANITIZED_BUILD
// The leak check that ends a sanitized program scans its whole heap: a second or more when loaded.
constexpr auto kProcessEndBound = 6s;
#else
constexpr auto kProcessEndBound = 2s;
#endif

// The regular files below `folder`, by path inside it.
std::vector<std::string> files_below(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    if (it->is_regular_file()) files.push_back(it->path().lexically_relative(folder).string());
  return files;
}

// The largest regular file below `folder`, in bytes.
std::uintmax_t largest_file_below(const fs::path& folder) {
  std::uintmax_t largest = 0;
  for (const std::string& file : files_below(folder)) {
    std::error_code error;
    largest = std::max(largest, fs::file_size(folder / file, error));
  }
  return largest;
}

class ClosingTheWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    serve_new_addon(200);
    payloads_.set_fault(fake_service::PayloadRoutes::Fault::falls_silent);
    releases_.publish("0.3.6", std::string(512 * 1024, 'i'));
    releases_.set_falls_silent(true);

    home_.add_addon(kRaidAddon, "0.9.0");
    std::ofstream(home_.addon_folder(kRaidAddon) / "Extra.lua") << "-- only the old copy has this\n";
    old_tree_ = test_support::file_tree(home_.addon_folder(kRaidAddon));
  }

  // The add-on's next version, of `files` files, in the toolkit and on the payload host.
  void serve_new_addon(int files) {
    archive_ = fake_service::zip_archive(fake_service::large_addon_entries(kRaidAddon, "1.0.0", files, 2048, true));
    qm::ToolkitSnapshot snapshot = fake_service::sample_toolkit();
    payloads_.host_package(snapshot, kRaidAddon, archive_);
    fake_service::sign_toolkit(snapshot);
    toolkit_.set_toolkit(std::move(snapshot));
  }

  fs::path binary() const { return e2e::build_dir() / "quillmarrow"; }
  fs::path data() const { return home_.path() / "Quillmarrow"; }
  Json retail() const { return {{"retailPath", home_.retail().string()}}; }
  std::unique_ptr<e2e::WebDriver> driver() const {
    return std::make_unique<e2e::WebDriver>(home_.environment(service_.base_url()));
  }

  // Starts `command` from the page of a freshly started app, waits until `busy` holds (the
  // download has begun and the host has fallen silent, say), then closes the window as the window
  // manager's close button does; the app's window must be gone within a second and its process
  // within two (more under the sanitizers, whose leak check ends the process).
  void close_while(const std::string& command, const Json& args, const std::function<bool()>& busy) {
    const auto driver_of_run = driver();
    e2e::AppWindow app(*driver_of_run, binary());
    const auto pid = e2e::find_process(binary(), "LOCALAPPDATA=" + home_.path().string());
    ASSERT_TRUE(pid.has_value()) << "the app's process is not to be found";
    app.session().execute("window.quillmarrow.invoke(arguments[0], arguments[1]).catch(() => {}); return true;",
                          Json::array({command, args}));
    const auto began = Clock::now();
    while (!busy() && Clock::now() - began < 30s) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(busy()) << "the work never reached the moment to close at";
    const std::vector<e2e::X11Window> windows = e2e::x11_windows_of(*pid);
    ASSERT_EQ(windows.size(), 1u);

    const auto asked = Clock::now();
    e2e::ask_to_close(windows.front().id);
    while (!e2e::x11_windows_of(*pid).empty() && Clock::now() - asked < 30s) std::this_thread::sleep_for(10ms);
    const auto window_gone = Clock::now() - asked;
    const bool ended = e2e::wait_until_ended(*pid, 30s);
    const auto process_gone = Clock::now() - asked;
    const auto ms = [](Clock::duration span) {
      return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(span).count());
    };
    std::printf("closed during %s: window gone after %lld ms, process after %lld ms\n", command.c_str(),
                ms(window_gone), ms(process_gone));
    EXPECT_LT(window_gone, 1s) << "the window stayed on screen";
    ASSERT_TRUE(ended) << "the process kept running";
    EXPECT_LT(process_gone, kProcessEndBound) << "the process kept running";
  }

  // The next start takes the data folder (no "already running") and finds the old add-on whole.
  void expect_next_start_finds_the_old_addon() {
    const auto driver_of_run = driver();
    e2e::AppWindow app(*driver_of_run, binary());
    const auto pid = e2e::find_process(binary(), "LOCALAPPDATA=" + home_.path().string());
    ASSERT_TRUE(pid.has_value());
    EXPECT_TRUE(test_support::read_file(data() / qm::kInstanceLockName).starts_with(std::to_string(*pid) + " "));
    EXPECT_EQ(app.session().execute_async(
                  "window.quillmarrow.invoke('scan', arguments[0]).then(() => done(true), e => done(String(e)));",
                  Json::array({retail()})),
              true);
    EXPECT_TRUE(test_support::file_tree(home_.addon_folder(kRaidAddon)) == old_tree_) << "the old add-on is not whole";
    EXPECT_EQ(files_below(data() / "Staging"), std::vector<std::string>{});
  }

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  fake_service::PayloadRoutes payloads_{service_};
  fake_service::AppReleaseRoutes releases_{service_};
  e2e::SampleHome home_;
  std::string archive_;
  std::map<std::string, std::string> old_tree_;
};

TEST_F(ClosingTheWindow, DuringAStalledAddonDownloadEndsTheAppAndLeavesTheOldAddonWhole) {
  const fs::path staging = data() / "Staging" / kRaidAddon;
  close_while("install_package", {{"packageId", kRaidAddon}, {"retailPath", home_.retail().string()}},
              [&] { return largest_file_below(staging) >= archive_.size() / 2; });
  EXPECT_EQ(payloads_.requests(), 1);
  // Nothing of the aborted install is left, before any start could sweep it.
  EXPECT_EQ(files_below(data() / "Staging"), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(data() / "Backups")) << "no change of the game folder began";
  EXPECT_TRUE(test_support::file_tree(home_.addon_folder(kRaidAddon)) == old_tree_) << "the old add-on is not whole";
  expect_next_start_finds_the_old_addon();
}

TEST_F(ClosingTheWindow, DuringAStalledUpdateDownloadEndsTheAppAndStagesNothing) {
  const fs::path updates = data() / "Updates";
  close_while("download_app_update", Json::object(), [&] { return largest_file_below(updates) >= 256 * 1024; });
  EXPECT_EQ(releases_.installer_requests(), 1);
  EXPECT_EQ(files_below(updates), std::vector<std::string>{}) << "neither an installer nor its partial file";
  expect_next_start_finds_the_old_addon();
}

// The download is done and the archive is being unpacked, work of the app's own that no transfer
// bounds: the process still ends within the limit (the change is not begun, or is cut as a kill
// cuts it), and the game folder never takes the change the player closed the window on.
TEST_F(ClosingTheWindow, WhileAnInstallUnpacksEndsTheAppAndLeavesTheOldAddonWhole) {
  payloads_.set_fault(fake_service::PayloadRoutes::Fault::none);
  serve_new_addon(4000);
  const fs::path staging = data() / "Staging" / kRaidAddon;
  close_while("install_package", {{"packageId", kRaidAddon}, {"retailPath", home_.retail().string()}},
              [&] { return files_below(staging).size() >= 40; });
  EXPECT_TRUE(test_support::file_tree(home_.addon_folder(kRaidAddon)) == old_tree_) << "the old add-on is not whole";
  expect_next_start_finds_the_old_addon();
}

}  // namespace
