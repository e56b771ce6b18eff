// The app on a Wayland desktop and nothing else: Weston with its headless back end, no X server, a
// session bus of its own. The window opens (the compositor holds it, with the app's title and
// Wayland app id), the page answers commands, closing the window ends the process with 0, and a
// second launch on the same session bus is handed to the first.
#include "e2e/support/app_window.hpp"
#include "e2e/support/headless_weston.hpp"
#include "e2e/support/sample_home.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "support/private_session_bus.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using e2e::Json;
using namespace std::chrono_literals;

fs::path wayland_app() { return e2e::build_dir() / "quillmarrow"; }

class OnWayland : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::HeadlessWeston::installed()) GTEST_SKIP() << "needs Weston (scripts/setup installs it)";
    desktop_ = std::make_unique<e2e::HeadlessWeston>();
    service_.start();
    environment_ = home_.environment(service_.base_url());
    environment_.merge(desktop_->environment());
    environment_["DBUS_SESSION_BUS_ADDRESS"] = session_.address();
    environment_["NO_AT_BRIDGE"] = "1";
  }

  // Waits until the compositor holds the app's one window, as the desktop names it.
  void expect_window_of(int pid) {
    std::vector<e2e::WaylandWindow> windows;
    ASSERT_TRUE(e2e::wait_until([&] { return !(windows = desktop_->windows_of(pid)).empty(); }, 60s))
        << "no window of the app on the Wayland desktop\n"
        << desktop_->log();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front().title, "Quillmarrow");
    EXPECT_EQ(windows.front().app_id, "com.tallowbrink.quillmarrow");
  }

  fs::path data() const { return home_.path() / "Quillmarrow"; }

  std::unique_ptr<e2e::HeadlessWeston> desktop_;
  test_support::PrivateSessionBus session_;
  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  e2e::SampleHome home_;
  std::map<std::string, std::string> environment_;
};

// The test starts the app itself, so that it sees how the app ends, and WebDriver drives it through
// the inspector server the app opens.
TEST_F(OnWayland, ThePageAnswersAndClosingTheWindowEndsTheAppWithZero) {
  const std::string inspector = "127.0.0.1:" + std::to_string(e2e::free_loopback_port());
  std::map<std::string, std::string> environment = environment_;
  environment["WEBKIT_INSPECTOR_SERVER"] = inspector;
  e2e::ChildProcess app(wayland_app(), {"--automation"}, environment, home_.path() / "app.stderr");
  expect_window_of(app.pid());

  e2e::WebDriver driver(environment, {.target = inspector, .stderr_file = std::nullopt});
  e2e::WebDriverSession session(driver);
  const auto invoke = [&](const std::string& name, const Json& args) {
    return session.execute_async(
        "window.quillmarrow.invoke(arguments[0], arguments[1]).then(value => done({value}), error => done({error}));",
        Json::array({name, args}));
  };
  // The page may still be loading when the session opens.
  ASSERT_TRUE(e2e::wait_until(
      [&] {
        try {
          return session.execute(e2e::kAppRenderedScript) == true;
        } catch (const e2e::WebDriverError&) {
          return false;
        }
      },
      30s));
  EXPECT_EQ(invoke("plugin:window|get_all_windows", Json::object()), Json({{"value", {"main"}}}));
  EXPECT_EQ(invoke("normalize_wow_path", {{"path", home_.retail().string()}}),
            Json({{"value", home_.retail().string()}}));

  // The request the desktop's close button makes of the window. The page goes with the window,
  // maybe before WebDriver has its answer to this script.
  try {
    session.execute("window.quillmarrow.invoke('plugin:window|close', {label: 'main'}); return true;");
  } catch (const e2e::WebDriverError&) {
  }
  EXPECT_EQ(app.wait_for_exit(30s), 0) << test_support::read_file(home_.path() / "app.stderr");
  EXPECT_TRUE(desktop_->windows_of(app.pid()).empty());
}

TEST_F(OnWayland, ASecondLaunchOnTheSameSessionBusIsHandedToTheFirst) {
  e2e::ChildProcess first(wayland_app(), {}, environment_, home_.path() / "first.stderr");
  expect_window_of(first.pid());
  // The page's start-up reaches its scan only once its first commands have answered, and the scan
  // keeps the server data it fetched.
  EXPECT_TRUE(e2e::wait_until([&] { return fs::exists(data() / "toolkit-cache.json"); }, 60s))
      << test_support::read_file(home_.path() / "first.stderr");

  // A data folder of its own shows whether it touched anything.
  std::map<std::string, std::string> environment = environment_;
  environment["LOCALAPPDATA"] = (home_.path() / "second").string();
  e2e::ChildProcess second(wayland_app(), {}, environment);
  EXPECT_EQ(second.wait_for_exit(30s), 0);
  EXPECT_FALSE(fs::exists(home_.path() / "second"));
  EXPECT_TRUE(desktop_->windows_of(second.pid()).empty());
  EXPECT_EQ(desktop_->windows_of(first.pid()).size(), 1u);
  EXPECT_EQ(first.wait_for_exit(0ms), std::nullopt) << "the first app still runs";
}

}  // namespace
