// What a screen reader hears of the real app, read through the desktop's accessibility bus (AT-SPI)
// from outside its process, with real key presses: the app's name, the navigation landmark, row
// actions that name their package, every status-line message announced once, and focus back on
// what opened each dialog and the tour.
#include "e2e/screen_reader.hpp"

#include "auth/session_token.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "platform/secret_credential_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using e2e::Heard;
using e2e::Json;

// The sample toolkit's packages the sample home lacks, as their rows name them.
const std::vector<std::string> kMissingPackages = {"Quillmarrow Raid Tools", "Raid Timers", "Note Board", "Boss Mods",
                                                   "Class Colours"};

bool is_focus(const Heard& heard) { return heard.type.starts_with("object:state-changed:focused"); }

// A message the status line announced: a polite live region gained it.
bool announced(const Heard& heard, const std::string& start) {
  return heard.type == "object:children-changed:add" && heard.live == "polite" && heard.text.starts_with(start);
}

std::size_t times_announced(const e2e::ScreenReader& reader, std::size_t from, const std::string& start) {
  const std::vector<Heard> all = reader.heard();
  return std::count_if(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end(),
                       [&](const Heard& heard) { return announced(heard, start); });
}

class ScreenReaderUse : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    auth_.set_viewer(fake_service::officer_viewer());
    auth_.set_refreshed_viewer(fake_service::officer_viewer());
    home_.add_addon("Quillmarrow", "0.3.5");
    // Listening before the app starts, so its bridge knows the listener from its first word.
    reader_ = std::make_unique<e2e::ScreenReader>("LOCALAPPDATA=" + home_.path().string());
    auto environment = home_.environment(service_.base_url());
    // The accessibility bridge of GTK, and through the app that of the web process.
    environment["GNOME_ACCESSIBILITY"] = "1";
    environment["NO_AT_BRIDGE"] = "";
    driver_ = std::make_unique<e2e::WebDriver>(environment);
    app_ = std::make_unique<e2e::AppWindow>(*driver_, e2e::build_dir() / "quillmarrow");
    app_->skip_first_run();
  }

  void TearDown() override {
    toolkit_.release_answers();
    if (!app_) return;
    app_.reset();
    // The keyring is the test session's, shared by every test that runs in it after this one.
    qm::platform::SecretCredentialStore keyring;
    qm::auth::delete_session(keyring);
  }

  // Puts focus on the first enabled control of `selector` that reads `text`, as Tab would, and waits
  // until the screen reader hears focus on a control of that name.
  Heard focus(const std::string& selector, const std::string& text) {
    const std::size_t from = reader_->mark();
    app_->wait_for(R"(
      const [selector, text] = args;
      const hit = [...document.querySelectorAll(selector)].find(e => e.textContent.trim() === text && !e.disabled);
      if (!hit) return false;
      hit.scrollIntoView({block: "center"});
      hit.focus();
      return document.activeElement === hit;)",
                   {selector, text});
    const auto heard =
        reader_->wait_for(from, [&](const Heard& heard) { return is_focus(heard) && heard.name == text; });
    EXPECT_TRUE(heard) << "focus on " << text << " was never heard:\n" << e2e::heard_since(*reader_, from);
    return heard.value_or(Heard{});
  }

  // Opens a dialog from `opener` with Enter, waits until focus is inside it, closes it with Escape,
  // and expects the next thing focused to be the opener.
  void expect_focus_back_after(const std::string& selector, const std::string& text) {
    SCOPED_TRACE(text);
    const Heard opener = focus(selector, text);
    ASSERT_FALSE(opener.name.empty());
    std::size_t from = reader_->mark();
    app_->session().press_keys({e2e::kEnterKey});
    const auto inside =
        reader_->wait_for(from, [&](const Heard& heard) { return is_focus(heard) && heard.name != opener.name; });
    ASSERT_TRUE(inside) << "focus never went into what " << opener.name << " opened:\n"
                        << e2e::heard_since(*reader_, from);
    from = reader_->mark();
    app_->session().press_keys({e2e::kEscapeKey});
    const auto back = reader_->next_focus(from);
    ASSERT_TRUE(back) << e2e::heard_since(*reader_, from);
    EXPECT_EQ(back->role, opener.role) << e2e::heard_since(*reader_, from);
    EXPECT_EQ(back->name, opener.name) << e2e::heard_since(*reader_, from);
  }

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  e2e::SampleHome home_;
  std::unique_ptr<e2e::ScreenReader> reader_;
  std::unique_ptr<e2e::WebDriver> driver_;
  std::unique_ptr<e2e::AppWindow> app_;
};

TEST_F(ScreenReaderUse, NamesTheAppTheNavigationAndEachRowsAction) {
  e2e::PageReading page = reader_->read_page();
  EXPECT_EQ(page.application, "Quillmarrow");
  const auto has_landmark = [&](const std::string& kind, const std::string& name) {
    return std::ranges::find(page.landmarks, std::pair{kind, name}) != page.landmarks.end();
  };
  EXPECT_TRUE(has_landmark("navigation", "Workspace")) << testing::PrintToString(page.landmarks);
  EXPECT_TRUE(has_landmark("main", "")) << testing::PrintToString(page.landmarks);

  // The Raid Check's rows, then the Packages view's: each action begins with its label and names its row.
  for (const char* view : {"check", "packages"}) {
    SCOPED_TRACE(view);
    if (std::string(view) != "check") {
      app_->click(std::string("[data-tour=nav-") + view + "]");
      app_->wait_for_text("[data-testid=package-row] [data-testid=row-name]", "Boss Mods");
      page = reader_->read_page();
    }
    for (const std::string& name : kMissingPackages)
      EXPECT_EQ(std::ranges::count(page.buttons, "Install " + name), 1)
          << name << ": " << testing::PrintToString(page.buttons);
    for (const char* bare : {"Install", "Update", "Open"})
      EXPECT_EQ(std::ranges::count(page.buttons, bare), 0) << testing::PrintToString(page.buttons);
  }
}

TEST_F(ScreenReaderUse, AnnouncesEveryStatusLineMessageOnce) {
  // The screen reader has read the page, as it does once the window has focus.
  reader_->read_page();
  const auto heard_once = [&](std::size_t from, const std::string& start) {
    EXPECT_TRUE(reader_->wait_for(from, [&](const Heard& heard) { return announced(heard, start); }))
        << start << " was never announced:\n"
        << e2e::heard_since(*reader_, from);
  };

  // A scan says that it runs while the service keeps its answer, then what it found.
  toolkit_.hold_answers();
  focus("button", "Scan now");
  const std::size_t from = reader_->mark();
  app_->session().press_keys({e2e::kEnterKey});
  app_->wait_for_text("[data-testid=status-text]", "Syncing and scanning…");
  heard_once(from, "Syncing and scanning…");
  toolkit_.release_answers();
  app_->wait_for_text("[data-testid=status-text]", "Scan complete.", /*partial=*/true);
  heard_once(from, "Scan complete. 3 required packages need attention.");

  // What a command that failed puts there is a message too: the package's host is out of reach.
  focus("button", "Install Boss Mods");
  app_->session().press_keys({e2e::kEnterKey});
  app_->wait_for_text("[data-testid=status-text]", "Install finished: 0 installed, 1 failed", /*partial=*/true);
  heard_once(from,
             "Install finished: 0 installed, 1 failed, 0 skipped. Failed: - \u2068Boss Mods\u2069 install failed");

  // Each once: every message is an object of its own, added to the line once.
  EXPECT_EQ(times_announced(*reader_, from, "Syncing and scanning…"), 1u) << e2e::heard_since(*reader_, from);
  EXPECT_EQ(times_announced(*reader_, from, "Scan complete."), 1u) << e2e::heard_since(*reader_, from);
  EXPECT_EQ(times_announced(*reader_, from, "Install finished:"), 1u) << e2e::heard_since(*reader_, from);
}

TEST_F(ScreenReaderUse, GivesFocusBackToWhatOpenedEachDialogAndTheTour) {
  reader_->read_page();
  app_->click("[data-tour=nav-settings]");
  expect_focus_back_after("button", "Replay tour");
  app_->click("[data-tour=nav-presets]");
  expect_focus_back_after("button", "Accept & stage");
  app_->sign_in("Officer");
  app_->click("[data-tour=nav-scout]");
  expect_focus_back_after("button", "Paste manually");
}

}  // namespace
