// The Configs view: a pending reminders preset accepted after its confirmation is written into
// every account's SavedVariables, the file it replaced is backed up, and the preset moves to the
// applied list.
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using e2e::Json;

class PresetsRoad : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    home_.add_addon("Quillmarrow", "0.3.5");
    home_.add_addon("TimelineReminders", "2.1.0");
    std::filesystem::create_directories(saved_variables("MAIN"));
    std::filesystem::create_directories(saved_variables("ALT"));
    std::ofstream(saved_variables("MAIN") / "TimelineReminders.lua") << kOwnSettings;
    auto environment = home_.environment(service_.base_url());
    // Against a service on loopback the app writes game files only when told to.
    environment["QUILLMARROW_LOCAL_CONFIG_APPLY"] = "1";
    driver_ = std::make_unique<e2e::WebDriver>(environment);
  }

  std::filesystem::path saved_variables(const std::string& account) const {
    return home_.retail() / "WTF" / "Account" / account / "SavedVariables";
  }

  static constexpr const char* kOwnSettings = "TimelineRemindersDB = {\n  [\"profile\"] = \"Main\",\n}\n";

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  e2e::SampleHome home_;
  std::unique_ptr<e2e::WebDriver> driver_;
};

TEST_F(PresetsRoad, AcceptingAPresetWritesTheRemindersIntoEveryAccount) {
  e2e::AppWindow app(*driver_, e2e::build_dir() / "quillmarrow");
  app.skip_first_run();
  app.click("[data-tour=nav-presets]");
  EXPECT_EQ(app.wait_for_texts("[aria-label='Pending presets'] button", {"NewTimelineRemindersNew · v1"}),
            Json({"NewTimelineRemindersNew · v1"}));
  app.click_text("button", "Accept & stage");
  app.wait_for_text("[role=dialog] h2", "Stage TimelineReminders config");
  // The player turns the audio cues off before staging.
  app.session().click("[role=dialog] [role=switch]");
  app.wait_for_text("[role=dialog] p", "QMW will write these reminders with TTS, sound, and countdown muted.");
  app.keep_screenshot("presets-confirm.png");
  app.click_text("[role=dialog] button", "Back up & stage");
  app.wait_for_text("[data-testid=status-text]", "Accepted \u2068council-reminders\u2069.", /*partial=*/true);
  EXPECT_EQ(app.wait_for_texts("[role=tab]", {"Pending 0", "Applied 1", "Backups 1"}),
            Json({"Pending 0", "Applied 1", "Backups 1"}));
  app.press_text("[role=tab]", "Applied 1");
  app.wait_for_text("[aria-label='Applied presets'] li .font-medium", "TimelineReminders");

  // The block goes after the account's own settings, which stay as they were.
  EXPECT_TRUE(test_support::read_file(saved_variables("MAIN") / "TimelineReminders.lua").starts_with(kOwnSettings));
  for (const char* account : {"MAIN", "ALT"}) {
    const std::string written = test_support::read_file(saved_variables(account) / "TimelineReminders.lua");
    EXPECT_NE(written.find("-- >>> Quillmarrow managed config"), std::string::npos) << account << ":\n" << written;
    EXPECT_NE(written.find("Raid cooldown"), std::string::npos) << account << ":\n" << written;
    EXPECT_NE(written.find("Soak"), std::string::npos) << account << ":\n" << written;
    EXPECT_NE(written.find("sound = {enabled = false}"), std::string::npos) << account << ":\n" << written;
    EXPECT_EQ(written.find("enabled = true"), std::string::npos) << account << ":\n" << written;
  }
  // The account's own file before the write is kept among the backups.
  const auto backups = home_.app_data_files_named("TimelineReminders.lua");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(test_support::read_file(backups[0]), kOwnSettings);
  app.keep_screenshot("presets-applied.png");
}

}  // namespace
