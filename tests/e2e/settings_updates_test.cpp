// Settings → Updates: the guild's own add-ons brought up to date in one click, and the app's own
// update offered from the release feed, downloaded, and handed to its installer as the app ends;
// for an app installed by its installer, that installer's next version really replaces it.
#include "common/data_folder_lock.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/child_process.hpp"
#include "e2e/support/sample_home.hpp"
#include "e2e/support/x11_windows.hpp"
#include "fake-service/app_release_routes.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "support/installer_packages.hpp"
#include "support/private_session_bus.hpp"
#include "support/source_dir.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <optional>

namespace {

using e2e::Json;

// The running app of this home: its executable is `binary` (links followed) and its environment
// names the home.
std::optional<int> app_process(const std::filesystem::path& binary, const std::filesystem::path& home) {
  const std::string marker = "LOCALAPPDATA=" + home.string();
  const std::filesystem::path executable = std::filesystem::canonical(binary);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code unreadable;
    if (std::filesystem::read_symlink(entry.path() / "exe", unreadable) != executable) continue;
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    for (std::string variable; std::getline(environ, variable, '\0');) {
      if (variable == marker) return std::stoi(name);
    }
  }
  return std::nullopt;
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
    driver_ = std::make_unique<e2e::WebDriver>(app_environment());
  }

  virtual std::map<std::string, std::string> app_environment() const { return home_.environment(service_.base_url()); }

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
  EXPECT_TRUE(e2e::wait_until_ended(*app_pid, std::chrono::seconds(20)))
      << "the app kept running after handing off to the installer";
}

// The app installed with its installer into a prefix of the test's own, updating itself from the
// release feed to the next version's installer, both made from this build's app. Its copies run
// in a desktop session of their own: the one the installer starts claims the app's id there.
class SelfUpdate : public SettingsUpdates {
 protected:
  std::map<std::string, std::string> app_environment() const override {
    auto environment = SettingsUpdates::app_environment();
    environment["DBUS_SESSION_BUS_ADDRESS"] = session_.address();
    environment["NO_AT_BRIDGE"] = "1";
    return environment;
  }

  void SetUp() override {
    SettingsUpdates::SetUp();
    if (IsSkipped()) return;
    const auto installed =
        test_support::run_installer(test_support::built_installer(test_support::kCurrentVersion), prefix_);
    ASSERT_EQ(installed.exit_code, 0) << installed.output;
  }

  std::filesystem::path command() const { return prefix_ / "bin/quillmarrow"; }
  std::filesystem::path apps() const { return prefix_ / "lib/quillmarrow"; }
  std::filesystem::path installer_log() const { return home_.path() / "Quillmarrow" / "installer.log"; }

  // Starts the installed app, takes the offered update through the Settings card and waits until
  // the app has ended and the installer has written `last_words` to its log.
  void update_through_the_card(const std::string& last_words) {
    {
      e2e::AppWindow app(*driver_, command());
      app.skip_first_run();
      app.wait_for_text("[aria-label='Update available'] strong",
                        "Quillmarrow v" + test_support::kNextVersion + " is available.");
      app.click_text("[aria-label='Update available'] button", "View update");
      const std::string card = "[data-testid=app-update-card]";
      app.click_text(card + " button", "Download update");
      app.wait_for_text(card + " *", "Staged " + test_support::kNextVersion);
      const auto pid = app_process(command(), home_.path());
      ASSERT_TRUE(pid.has_value()) << "the app's process is not to be found";
      app.click_text(card + " button", "Install & restart");
      EXPECT_TRUE(e2e::wait_until_ended(*pid, std::chrono::seconds(20))) << "the app kept running after the hand-off";
      EXPECT_TRUE(e2e::wait_until(
          [&] { return test_support::read_file(installer_log()).find(last_words) != std::string::npos; },
          std::chrono::seconds(60)))
          << test_support::read_file(installer_log());
    }
    // The next start gets a driver of its own.
    driver_ = std::make_unique<e2e::WebDriver>(app_environment());
  }

  // The installer starts the app again once the update is through or has failed: the user asked to
  // install and restart. That copy runs outside the test's driver, so it is ended here.
  void expect_restarted_from(const std::string& tree) {
    std::optional<int> pid;
    ASSERT_TRUE(e2e::wait_until([&] { return (pid = app_process(command(), home_.path())).has_value(); },
                                std::chrono::seconds(30)))
        << test_support::read_file(installer_log());
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(*pid) + "/exe"),
              std::filesystem::canonical(apps() / tree / "quillmarrow"));
    // It is the app of this data folder, not a copy refused beside the old one: it holds the lock,
    // and a launch from the menu now hands over to it.
    const auto lock = home_.path() / "Quillmarrow" / qm::kInstanceLockName;
    EXPECT_TRUE(e2e::wait_until([&] { return test_support::read_file(lock).starts_with(std::to_string(*pid) + " "); }))
        << test_support::read_file(lock);
    e2e::ChildProcess launch(command(), {}, app_environment());
    EXPECT_EQ(launch.wait_for_exit(std::chrono::seconds(30)), 0);
    ::kill(*pid, SIGTERM);
    EXPECT_TRUE(e2e::wait_until_ended(*pid, std::chrono::seconds(20)));
  }

  // Starts the installed app again and checks it runs from `tree` with that tree's resources, and
  // that its window carries what the desktop matches with the menu entry and the app's icon.
  void expect_it_starts_from(const std::string& tree) {
    e2e::AppWindow app(*driver_, command());
    const auto pid = app_process(command(), home_.path());
    ASSERT_TRUE(pid.has_value());
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(*pid) + "/exe"),
              std::filesystem::canonical(apps() / tree / "quillmarrow"));
    const e2e::Json sample = app.session().execute_async(
        "window.quillmarrow.invoke('sample_manifest_path').then(done, error => done({error}));");
    EXPECT_EQ(sample, std::filesystem::canonical(apps() / tree / "resources/manifest.sample.json").string());

    const std::string entry =
        test_support::read_file(prefix_ / "share/applications/com.tallowbrink.quillmarrow.desktop");
    ASSERT_NE(entry.find("\nStartupWMClass=Quillmarrow\n"), std::string::npos);
    const auto windows = e2e::x11_windows_of(*pid);
    const auto main = std::ranges::find(windows, std::string("Quillmarrow"), &e2e::X11Window::title);
    ASSERT_NE(main, windows.end());
    EXPECT_EQ(main->window_class, "Quillmarrow");
    EXPECT_EQ(main->instance, "Quillmarrow") << "the program name, as screen readers read it";
    EXPECT_EQ(main->icon_width, 256u) << "the logo the hicolor icons are made from";
    EXPECT_EQ(main->icon_height, 256u);
  }

  std::filesystem::path prefix_ = home_.path() / "prefix";
  test_support::PrivateSessionBus session_;
};

TEST_F(SelfUpdate, TheInstalledAppIsReplacedByTheNextVersionWhichThenStarts) {
  releases_.publish(test_support::kNextVersion,
                    test_support::read_file(test_support::built_installer(test_support::kNextVersion)));
  update_through_the_card("Quillmarrow " + test_support::kNextVersion + " is installed in " + prefix_.string() + ".");

  EXPECT_EQ(test_support::current_tree(prefix_), test_support::kNextVersion);
  EXPECT_EQ(test_support::release_version(prefix_ / "share/metainfo/com.tallowbrink.quillmarrow.metainfo.xml"),
            test_support::kNextVersion);
  EXPECT_FALSE(std::filesystem::exists(apps() / test_support::kCurrentVersion)) << "the replaced version is gone";
  expect_restarted_from(test_support::kNextVersion);

  expect_it_starts_from(test_support::kNextVersion);
}

TEST_F(SelfUpdate, AnInstallerThatFailsHalfWayLeavesTheInstalledAppWhichStillStarts) {
  const std::filesystem::path broken = home_.path() / "broken.run";
  test_support::write_cut_short(test_support::built_installer(test_support::kNextVersion), broken);
  releases_.publish(test_support::kNextVersion, test_support::read_file(broken));
  update_through_the_card("The installed Quillmarrow is unchanged.");

  EXPECT_EQ(test_support::current_tree(prefix_), test_support::kCurrentVersion);
  EXPECT_TRUE(std::filesystem::exists(apps() / test_support::kCurrentVersion / "resources/manifest.sample.json"));
  expect_restarted_from(test_support::kCurrentVersion);
  expect_it_starts_from(test_support::kCurrentVersion);
}

}  // namespace
