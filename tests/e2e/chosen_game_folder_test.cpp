// A game folder the search cannot know (on another disk, in a Wine prefix of its own name), chosen
// once in Settings, is the folder of every later start.
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/toolkit_routes.hpp"

#include <gtest/gtest.h>

namespace {

using e2e::Json;

class ChosenGameFolder : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    home_.add_addon("QuillmarrowRaid", "1.0.0");
    // Out of the Wine prefix the search looks in.
    std::filesystem::create_directories(chosen_.parent_path().parent_path());
    std::filesystem::rename(home_.retail().parent_path(), chosen_.parent_path());
  }

  std::string folder_in_settings(e2e::AppWindow& app) {
    app.click("[data-tour=nav-settings]");
    return app.session().execute("return document.getElementById('wow-path').value;").get<std::string>();
  }

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  e2e::SampleHome home_;
  const std::filesystem::path chosen_ = home_.path() / "mnt/games/World of Warcraft/_retail_";
};

TEST_F(ChosenGameFolder, IsAskedForFirstAtTheNextStart) {
  {
    e2e::WebDriver driver(home_.environment(service_.base_url()));
    e2e::AppWindow app(driver, e2e::build_dir() / "quillmarrow");
    app.skip_first_run();
    EXPECT_EQ(folder_in_settings(app), "");
    app.type_into("#wow-path", chosen_.string());
    app.wait_until_stored({"qmw.wowpath.chosen"});
  }
  e2e::WebDriver driver(home_.environment(service_.base_url()));
  e2e::AppWindow app(driver, e2e::build_dir() / "quillmarrow");
  app.wait_for_startup();
  EXPECT_EQ(folder_in_settings(app), chosen_.string());
  // The start-up scan looked there.
  app.click("[data-tour=nav-packages]");
  app.wait_for_text("[data-testid=package-row][data-row-id=QuillmarrowRaid]", "1.0.0", /*partial=*/true);
}

}  // namespace
