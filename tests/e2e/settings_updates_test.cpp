// Settings → Updates: the guild's own add-ons brought up to date in one click, and the app's own
// update offered from the release feed, downloaded, and handed to its installer as the app ends.
#include "e2e/app_window.hpp"
#include "e2e/sample_home.hpp"
#include "fake-service/app_release_routes.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "support/source_dir.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

using e2e::Json;

// The running app of this home: its executable is the build's and its environment names the home.
std::optional<int> app_process(const std::filesystem::path& binary, const std::filesystem::path& home) {
  const std::string marker = "LOCALAPPDATA=" + home.string();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code unreadable;
    if (std::filesystem::read_symlink(entry.path() / "exe", unreadable) != binary) continue;
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    for (std::string variable; std::getline(environ, variable, '\0');) {
      if (variable == marker) return std::stoi(name);
    }
  }
  return std::nullopt;
}

// Gone, or ended and waiting for its parent to collect it.
bool has_ended(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto state = line.find(") ");
  return state != std::string::npos && line.substr(state + 2, 1) == "Z";
}

class SettingsUpdates : public testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    payloads_.serve_sample_addon(toolkit_);
    // The installer notes the arguments it ran with.
    releases_.publish("0.3.6", "#!/bin/sh\necho \"$*\" > '" + installer_log().string() + "'\n");
    home_.add_addon("Quillmarrow", "0.3.4");
    home_.add_addon("QuillmarrowRaid", "0.9.0");
    driver_ = std::make_unique<e2e::WebDriver>(home_.environment(service_.base_url()));
  }

  std::filesystem::path installer_log() const { return home_.path() / "installer-ran.txt"; }

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  fake_service::PayloadRoutes payloads_{service_};
  fake_service::AppReleaseRoutes releases_{service_};
  e2e::SampleHome home_;
  std::unique_ptr<e2e::WebDriver> driver_;
};

TEST_F(SettingsUpdates, UpdatesTheGuildAddonsAndHandsTheAppUpdateToItsInstaller) {
  const auto binary = e2e::build_dir() / "quillmarrow";
  e2e::AppWindow app(*driver_, binary);
  app.skip_first_run();

  // The banner announces the sample release and leads to Settings.
  app.wait_for_text("[aria-label='Update available'] strong", "Quillmarrow v0.3.6 is available.");
  app.click_text("[aria-label='Update available'] button", "View update");

  // The add-on card: both of the guild's add-ons are behind.
  const std::string addons = "[data-testid=addon-updates-card]";
  app.wait_for_text(addons + " .settings-status-title", "2 Quillmarrow addons need attention");
  EXPECT_EQ(app.texts("[data-testid=addon-update-row] .settings-status-sub"), Json({"0.3.4 → 0.3.5", "0.9.0 → 1.0.0"}));
  app.click_text(addons + " button", "Update 2 addons");
  app.wait_for_text(addons + " .settings-status-title", "Quillmarrow addons are ready");
  EXPECT_EQ(app.texts(addons + " button"), Json({"Rescan", "All addons up to date"}));
  EXPECT_EQ(home_.installed_version("Quillmarrow"), "0.3.5");
  EXPECT_EQ(home_.installed_version("QuillmarrowRaid"), "1.0.0");
  EXPECT_EQ(test_support::read_file(home_.addon_folder("Quillmarrow") / "Quillmarrow.toc"),
            test_support::read_file(test_support::source_dir() / "resources/AddOns/Quillmarrow/Quillmarrow.toc"));

  // The app card offers the release, downloads it into Updates and installs it.
  const std::string card = "[data-testid=app-update-card]";
  app.wait_for_text(card + " .settings-status-title", "Quillmarrow 0.3.6 is available");
  app.keep_screenshot("settings-updates.png");
  app.click_text(card + " button", "Download update");
  app.wait_for_text(card + " *", "Staged 0.3.6");
  ASSERT_EQ(releases_.installer_requests(), 1);
  const auto app_pid = app_process(binary, home_.path());
  ASSERT_TRUE(app_pid.has_value()) << "the app's process is not to be found";
  app.click_text(card + " button", "Install & restart");

  EXPECT_TRUE(e2e::wait_until([&] { return !test_support::read_file(installer_log()).empty(); }));
  EXPECT_EQ(test_support::read_file(installer_log()), "/S /NORESTART\n");
  EXPECT_TRUE(e2e::wait_until([&] { return has_ended(*app_pid); })) << "the app kept running after handing off to the installer";
}

}  // namespace
