// A desktop that runs no keyring (a bare window manager, a keyring never started): the real app on
// a session bus where no Secret Service runs. Asked to sign in, it says what is wrong and what to
// do before any browser opens, so nobody goes through Discord for nothing, and keeps no sign-in.
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "platform/secret_credential_store.hpp"
#include "support/private_session_bus.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(SignInWithoutAKeyring, SaysSoBeforeTheBrowserOpensAndKeepsNothing) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
  fake_service::FakeService service;
  fake_service::ToolkitRoutes toolkit(service);
  fake_service::AuthRoutes auth(service);
  service.start();
  e2e::SampleHome home;
  const test_support::PrivateSessionBus bus_without_keyring;
  std::map<std::string, std::string> environment = home.environment(service.base_url());
  environment["DBUS_SESSION_BUS_ADDRESS"] = bus_without_keyring.address();
  environment["NO_AT_BRIDGE"] = "1";
  e2e::WebDriver driver(environment);
  e2e::AppWindow app(driver, e2e::build_dir() / "quillmarrow");
  app.skip_first_run();

  app.click_text("[aria-label='Sign in to unlock guild tools'] button", "Sign in");
  const std::string sentence(qm::platform::kNoKeyringText);
  app.wait_for_text(".signin-banner-error", sentence);
  app.wait_for_text("[data-testid=status-text]", sentence);
  // The stand-in browser would have fetched the service's login page.
  EXPECT_TRUE(auth.received("/auth/discord/login").empty());
  EXPECT_TRUE(auth.received("/auth/desktop/exchange").empty());
  EXPECT_EQ(app.texts(".qmw-account-name"), e2e::Json({"Signed out · pug"}));
}

}  // namespace
