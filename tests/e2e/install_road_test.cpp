// Installing from the Packages view: a server-hosted add-on updated over an older copy and a
// GitHub release add-on installed fresh land in the game folder, and the views and a rescan then
// count them ready.
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/package_host_routes.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/sample_packages.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using e2e::Json;

class InstallRoad : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    // Every package the toolkit names, the GitHub release add-on included, is served here.
    fake_service::serve_sample_packages(toolkit_, payloads_, hosts_);
    home_.add_addon("Quillmarrow", "0.3.5");
    home_.add_addon("QuillmarrowRaid", "0.9.0");
    home_.add_addon("ClassColours", "1.0.0");
    // A file only the old copy has: the update merges over it and the backup keeps the old folder.
    std::ofstream(home_.addon_folder("QuillmarrowRaid") / "Extra.lua") << "-- old\n";
    auto environment = home_.environment(service_.base_url());
    for (const auto& [name, value] : hosts_.endpoint_variables()) environment[name] = value;
    driver_ = std::make_unique<e2e::WebDriver>(environment);
  }

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  fake_service::PayloadRoutes payloads_{service_};
  fake_service::PackageHostRoutes hosts_{service_};
  e2e::SampleHome home_;
  std::unique_ptr<e2e::WebDriver> driver_;
};

std::string row(const std::string& id) { return "[data-testid=package-row][data-row-id=" + id + "]"; }

TEST_F(InstallRoad, InstallsAndUpdatesFromThePackagesViewIntoTheGameFolder) {
  e2e::AppWindow app(*driver_, e2e::build_dir() / "quillmarrow");
  app.skip_first_run();
  app.click("[data-tour=nav-packages]");
  app.wait_for_text("[data-filter]", "Ready 2");

  // The server-hosted add-on is behind: its row offers an update.
  EXPECT_EQ(app.wait_for_texts(row("QuillmarrowRaid") + " button", {"Update Quillmarrow Raid Tools"}),
            Json({"Update Quillmarrow Raid Tools"}));
  app.click(row("QuillmarrowRaid") + " button");
  app.wait_for(R"(return !!document.querySelector(args[0]) && !document.querySelector(args[1]);)",
               {row("QuillmarrowRaid") + " [data-testid=detail-toggle]", row("QuillmarrowRaid") + " button"});
  EXPECT_EQ(home_.installed_version("QuillmarrowRaid"), "1.0.0");
  EXPECT_EQ(test_support::read_file(home_.addon_folder("QuillmarrowRaid") / "QuillmarrowRaid.lua"),
            "-- Quillmarrow Raid Tools sample build\n");
  EXPECT_TRUE(std::filesystem::exists(home_.addon_folder("QuillmarrowRaid") / "Extra.lua"));
  const auto backed_up = home_.app_data_files_named("QuillmarrowRaid.toc");
  ASSERT_EQ(backed_up.size(), 1u);
  EXPECT_NE(test_support::read_file(backed_up[0]).find("## Version: 0.9.0"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(backed_up[0].parent_path() / "Extra.lua"));
  EXPECT_EQ(payloads_.requests(), 1);

  // The GitHub release add-on is missing: installed from its latest release's asset.
  EXPECT_EQ(app.wait_for_texts(row("RaidTimers") + " button", {"Install Raid Timers"}), Json({"Install Raid Timers"}));
  app.click(row("RaidTimers") + " button");
  app.wait_for(R"(return !!document.querySelector(args[0]);)", {row("RaidTimers") + " [data-testid=detail-toggle]"});
  EXPECT_EQ(home_.installed_version("RaidTimers"), "1.0.0");
  EXPECT_EQ(test_support::read_file(home_.addon_folder("RaidTimers") / "RaidTimers.lua"),
            "-- Raid Timers sample build\n");
  app.wait_for_text("[data-filter]", "Ready 4");
  app.wait_for_text("[data-filter]", "Needs action 1");
  app.keep_screenshot("install-packages.png");

  // A fresh scan from the Raid Check reads the folder again and agrees.
  app.click("[data-tour=nav-check]");
  app.click_text("[data-testid=hero] button", "Scan now");
  EXPECT_EQ(app.wait_for_texts("[data-testid=next-action] [data-testid=row-name]", {"Note Board", "Boss Mods"}),
            Json({"Note Board", "Boss Mods"}));
  EXPECT_EQ(app.texts("[data-testid=hero-detail]"),
            Json({"3/4 required items are ready. Update managed items here, then handle any manual installs."}));
}

// A download whose bytes are not the published ones is refused before anything is placed.
TEST_F(InstallRoad, ATamperedDownloadLeavesTheInstalledCopyAndSaysWhy) {
  payloads_.set_fault(fake_service::PayloadRoutes::Fault::tampered);
  const std::string before = test_support::read_file(home_.addon_folder("QuillmarrowRaid") / "QuillmarrowRaid.toc");
  e2e::AppWindow app(*driver_, e2e::build_dir() / "quillmarrow");
  app.skip_first_run();
  app.click("[data-tour=nav-packages]");
  app.click(row("QuillmarrowRaid") + " button");
  app.wait_for_text("[data-testid=status-text]", "Install finished: 0 installed, 1 failed, 0 skipped.",
                    /*partial=*/true);
  const std::string status = app.texts("[data-testid=status-text]")[0];
  EXPECT_NE(status.find("Hash mismatch for \u2068Quillmarrow Raid Tools\u2069."), std::string::npos) << status;
  EXPECT_EQ(payloads_.requests(), 1);
  EXPECT_EQ(test_support::read_file(home_.addon_folder("QuillmarrowRaid") / "QuillmarrowRaid.toc"), before);
  EXPECT_FALSE(std::filesystem::exists(home_.addon_folder("QuillmarrowRaid") / "QuillmarrowRaid.lua"));
  EXPECT_EQ(app.wait_for_texts(row("QuillmarrowRaid") + " button", {"Update Quillmarrow Raid Tools"}),
            Json({"Update Quillmarrow Raid Tools"}));
}

}  // namespace
