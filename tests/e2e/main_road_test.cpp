// The main road of a new user: the first-run setup finds the game folder under a Wine prefix,
// the app scans it against the sample service, the Raid Check names what needs attention, the
// Packages view filters and explains each package, and a rescan sees the folder change.
#include "e2e/support/webdriver_client.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "support/source_dir.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

using e2e::Json;
using namespace std::chrono_literals;

constexpr const char* kRetail = ".wine/drive_c/Program Files (x86)/World of Warcraft/_retail_";

std::string toc(const std::string& title, const std::string& version) {
  return "## Interface: 110200\n## Title: " + title + "\n## Version: " + version + "\n" + title + ".lua\n";
}

class MainRoad : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    retail_ = home_.path() / kRetail;
    // The companion is current, one required add-on is behind, the others are missing.
    add_addon("Quillmarrow", "0.3.5");
    add_addon("QuillmarrowRaid", "0.9.0");
    add_addon("ClassColours", "1.0.0");
    driver_ = std::make_unique<e2e::WebDriver>(std::map<std::string, std::string>{
        {"QUILLMARROW_SERVER_URL", service_.base_url()},
        {"LOCALAPPDATA", home_.path().string()},
        {"HOME", home_.path().string()},
        {"XDG_DATA_HOME", (home_.path() / "data").string()},
        {"WINEPREFIX", ""},
        {"WOW_RETAIL_PATH", ""},
    });
  }

  void add_addon(const std::string& folder, const std::string& version) const {
    home_.write(std::string(kRetail) + "/Interface/AddOns/" + folder + "/" + folder + ".toc", toc(folder, version));
  }

  // wait_for takes no arguments: they go into the script as a literal.
  static std::string with_arguments(const Json& args, const std::string& body) {
    return "const args = " + args.dump() + ";\n" + body;
  }

  // Types into a React-controlled field the way its input event reports typing.
  static void type_into(e2e::WebDriverSession& session, const std::string& selector, const std::string& text) {
    session.execute(R"(
      const input = document.querySelector(arguments[0]);
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, arguments[1]);
      input.dispatchEvent(new Event("input", {bubbles: true}));)",
                    Json::array({selector, text}));
  }

  // Clicks the first element that matches, through the page's own click.
  static void click(e2e::WebDriverSession& session, const std::string& selector) {
    const Json clicked = session.execute(R"(
      const element = document.querySelector(arguments[0]);
      if (!element) return false;
      element.scrollIntoView({block: "center"});
      element.click();
      return true;)",
                                         Json::array({selector}));
    ASSERT_EQ(clicked, true) << "nothing matches " << selector;
  }

  // Clicks the first enabled element of `selector` whose text is `text`.
  static void click_text(e2e::WebDriverSession& session, const std::string& selector, const std::string& text) {
    const Json found = session.wait_for(with_arguments({selector, text}, R"(
      const [selector, text] = args;
      document.querySelectorAll("[data-e2e-target]").forEach(e => e.removeAttribute("data-e2e-target"));
      const hit = [...document.querySelectorAll(selector)].find(e => e.textContent.trim() === text && !e.disabled);
      if (!hit) return false;
      hit.setAttribute("data-e2e-target", "");
      return true;)"),
                                        10s);
    ASSERT_EQ(found, true) << "no enabled " << selector << " reads " << text;
    click(session, "[data-e2e-target]");
  }

  static Json texts(e2e::WebDriverSession& session, const std::string& selector) {
    return session.execute("return [...document.querySelectorAll(arguments[0])].map(e => e.textContent.trim());",
                           Json::array({selector}));
  }

  // Waits until the texts of `selector` are `expected`; returns what it sees then.
  static Json wait_for_texts(e2e::WebDriverSession& session, const std::string& selector, const Json& expected) {
    session.wait_for(
        with_arguments({selector, expected},
                       "const seen = [...document.querySelectorAll(args[0])].map(e => e.textContent.trim());"
                       "return JSON.stringify(seen) === JSON.stringify(args[1]) ? seen : false;"),
        30s);
    return texts(session, selector);
  }

  void keep_screenshot(e2e::WebDriverSession& session, const std::string& name) {
    std::this_thread::sleep_for(500ms);  // let the entry animation end
    const auto artifacts = test_support::build_dir() / "test-artifacts";
    std::filesystem::create_directories(artifacts);
    std::ofstream(artifacts / name, std::ios::binary) << session.screenshot_png();
  }

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  test_support::TempDir home_;
  std::filesystem::path retail_;
  std::unique_ptr<e2e::WebDriver> driver_;
};

TEST_F(MainRoad, FromTheFirstRunToTheRowsThatNeedAttention) {
  e2e::WebDriverSession session(*driver_, test_support::build_dir() / "quillmarrow", {"--automation"});
  // The window may still be loading its page when the session opens.
  Json first_run = false;
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       first_run != true && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
    try {
      first_run = session.execute("return document.querySelector('[data-testid=first-run]') !== null;");
    } catch (const e2e::WebDriverError&) {
    }
  }
  ASSERT_EQ(first_run, true) << "the first-run setup did not show";
  session.execute("localStorage.setItem('qmw.tour.complete', '1');");

  click_text(session, "button", "Get started");
  click_text(session, "button", "Auto-detect");
  EXPECT_EQ(wait_for_texts(session, "[data-testid=firstrun-path]", Json::array({retail_.string()})),
            Json::array({retail_.string()}));
  keep_screenshot(session, "first-run.png");
  click_text(session, "button", "Continue");

  // The Raid Check after the first scan.
  EXPECT_EQ(wait_for_texts(session, "[data-testid=hero-title]", {"Raid setup needs attention."}),
            Json({"Raid setup needs attention."}));
  EXPECT_EQ(session.execute("return localStorage.getItem('qmw.firstrun.complete');"), "1");
  EXPECT_EQ(texts(session, "[data-testid=hero-detail]"),
            Json({"1/4 required items are ready. Update managed items here, then handle any manual installs."}));
  EXPECT_EQ(texts(session, "[data-testid=hero-figure]"), Json({"1/4"}));
  const Json names = texts(session, "[data-testid=next-action] [data-testid=row-name]");
  const Json details = texts(session, "[data-testid=next-action] [data-testid=row-details]");
  const Json versions = texts(session, "[data-testid=next-action] [data-testid=row-versions]");
  const Json buttons = texts(session, "[data-testid=next-action] button");
  // The optional Note Board is offered too, though it does not count against readiness.
  const std::string not_installed = "Not installed; ready for Quillmarrow install.";
  EXPECT_EQ(names, Json({"Quillmarrow Raid Tools", "Raid Timers", "Note Board", "Boss Mods"}));
  EXPECT_EQ(details, Json({"Installed 0.9.0; latest is 1.0.0.", not_installed, not_installed, not_installed}));
  // Both versions come from outside (the add-on's own file, the server), each isolated.
  const std::string later = " → \u20681.0.0\u2069";
  EXPECT_EQ(versions, Json({"\u20680.9.0\u2069" + later, "\u2068-\u2069" + later, "\u2068-\u2069" + later,
                            "\u2068-\u2069" + later}));
  // Each action names its row after its label (the name is hidden, for a screen reader).
  EXPECT_EQ(buttons,
            Json({"Update Quillmarrow Raid Tools", "Install Raid Timers", "Install Note Board", "Install Boss Mods"}));
  EXPECT_EQ(texts(session, "[data-testid=hero] button"), Json({"Update all (4)", "Scan now"}));
  EXPECT_EQ(texts(session, "[data-figure] .readiness-stat-value"), Json({"1/4", "4", "0", "2"}));
  keep_screenshot(session, "raid-check.png");

  // Packages: every package of the scan, narrowed by the filters and the search.
  click(session, "[data-tour=nav-packages]");
  // Signed out, the viewer sees the six packages open to everyone.
  EXPECT_EQ(wait_for_texts(session, "[data-slot=page-header] h1", {"6 addons, assets & configs"}),
            Json({"6 addons, assets & configs"}));
  EXPECT_EQ(texts(session, "[data-filter]"), Json({"All 6", "Needs action 3", "Ready 2", "Optional 2", "Any kind 6",
                                                   "Addons 6", "Assets 0", "Configs 0"}));
  click_text(session, "[data-filter]", "Needs action 3");
  EXPECT_EQ(wait_for_texts(session, "[data-testid=package-row] [data-testid=row-name]",
                           {"Quillmarrow Raid Tools", "Raid Timers", "Boss Mods"}),
            Json({"Quillmarrow Raid Tools", "Raid Timers", "Boss Mods"}));
  type_into(session, "input[aria-label='Search packages']", "TIMERS");
  EXPECT_EQ(wait_for_texts(session, "[data-testid=package-row] [data-testid=row-name]", {"Raid Timers"}),
            Json({"Raid Timers"}));
  click(session, "[data-testid=package-row] [data-testid=row-name]");
  const Json fields = session.wait_for(
      "const d = [...document.querySelectorAll('[data-testid=package-detail] dd')]"
      ".map(e => e.dataset.field + '=' + e.textContent); return d.length ? d : false;",
      10s);
  EXPECT_EQ(fields, Json({"Kind=ADDON", "Source=githubReleaseAsset", "Installed=-", "Latest=1.0.0", "Required=Yes",
                          "Status=Missing", "Notes=" + not_installed}));
  keep_screenshot(session, "packages.png");
  click(session, "[role=radio][aria-label=Compact]");
  EXPECT_EQ(wait_for_texts(session, "table [data-testid=package-row] [data-testid=row-name]", {"Raid Timers"}),
            Json({"Raid Timers"}));
  EXPECT_EQ(texts(session, "table [data-field=Notes]"), Json({not_installed}));

  // Settings shows the folder the scan used and how many packages it inventoried.
  click(session, "[data-tour=nav-settings]");
  EXPECT_EQ(wait_for_texts(session, "[data-testid=settings-detected]", {"Detected · scanning 6 packages"}),
            Json({"Detected · scanning 6 packages"}));
  EXPECT_EQ(session.execute("return document.getElementById('wow-path').value;"), retail_.string());

  // The player updates an add-on by hand; a rescan sees it.
  add_addon("RaidTimers", "1.0.0");
  click(session, "[data-tour=nav-check]");
  click_text(session, "[data-testid=hero] button", "Scan now");
  EXPECT_EQ(wait_for_texts(session, "[data-testid=next-action] [data-testid=row-name]",
                           {"Quillmarrow Raid Tools", "Note Board", "Boss Mods"}),
            Json({"Quillmarrow Raid Tools", "Note Board", "Boss Mods"}));
  EXPECT_EQ(texts(session, "[data-testid=hero-detail]"),
            Json({"2/4 required items are ready. Update managed items here, then handle any manual installs."}));
}

}  // namespace
