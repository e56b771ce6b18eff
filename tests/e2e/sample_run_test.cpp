// The bundled sample as a newcomer meets it through the run command: the sample service on a free
// port, the app pointed at it, a sign-in as an officer chosen on the sample's own sign-in page,
// and every view showing the sample guild's data, no card in an error form. A screenshot of each
// view lands in the test artifacts.
#include "auth/session_token.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/child_process.hpp"
#include "e2e/support/sample_home.hpp"
#include "e2e/support/x_clipboard.hpp"
#include "platform/secret_credential_store.hpp"
#include "support/page_links.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <sstream>

namespace {

using e2e::Json;

constexpr const char* kSampleGuild = "us/illidan/emberwake";

// The origin and the rest of an address: "http://host:port" and "/path?query".
std::pair<std::string, std::string> split_address(const std::string& address) {
  const std::size_t path = address.find('/', address.find("//") + 2);
  return {address.substr(0, path), address.substr(path)};
}

// The error forms a view can show: a failing alert (a coach card that could not draw its UI among
// them) and the chip of a finding without a valid panel. Hidden views count too.
constexpr const char* kErrorForms = R"(
  const failing = [...document.querySelectorAll("[data-slot=alert]")].filter(e => e.className.includes("text-destructive"));
  const invalid = [...document.querySelectorAll(".coach-chip")].filter(e => e.textContent.trim() === "invalid v2 panel");
  return [...failing, ...invalid].map(e => e.textContent.trim());)";

class SampleRun : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    // As the run command starts it: the sample program, its port and host settings in files.
    const auto port_file = files_.path() / "port";
    const auto env_file = files_.path() / "env";
    service_ = std::make_unique<e2e::ChildProcess>(
        e2e::build_dir() / "quillmarrow-fake-service",
        std::vector<std::string>{"--sample", "--port-file", port_file.string(), "--env-file", env_file.string()},
        std::map<std::string, std::string>{});
    ASSERT_TRUE(e2e::wait_until([&] { return !test_support::read_file(port_file).empty(); }));
    base_url_ = "http://127.0.0.1:" + test_support::read_file(port_file);
    auto environment = home_.environment(base_url_);
    std::istringstream settings(test_support::read_file(env_file));
    for (std::string line; std::getline(settings, line);) {
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos) environment[line.substr(0, equals)] = line.substr(equals + 1);
    }
    opened_ = home_.use_recording_browser();
    driver_ = std::make_unique<e2e::WebDriver>(environment);
  }

  void TearDown() override {
    if (!driver_) return;  // skipped
    // The keyring is the test session's, shared by every test that runs in it after this one.
    qm::platform::SecretCredentialStore keyring;
    qm::auth::delete_session(keyring);
  }

  // The browser the app opened on the sample's sign-in page: the person chooses `tier` there and
  // the page sends the browser back to the app's own return address.
  void choose_tier(const std::string& tier) {
    ASSERT_TRUE(e2e::wait_until([&] { return test_support::read_file(opened_).find('\n') != std::string::npos; }));
    const std::string login = test_support::read_file(opened_).substr(0, test_support::read_file(opened_).find('\n'));
    ASSERT_TRUE(login.starts_with(base_url_ + "/auth/discord/login?desktopReturnUrl=")) << login;
    httplib::Client service(base_url_);
    const auto page = service.Get(split_address(login).second);
    ASSERT_TRUE(page && page->status == 200) << login;
    for (const char* offered : {"pug", "member", "raider", "officer"}) {
      EXPECT_TRUE(test_support::link_target(page->body, "data-tier=\"" + std::string(offered) + "\""))
          << offered << " is not offered:\n"
          << page->body;
    }
    const auto link = test_support::link_target(page->body, "data-tier=\"" + tier + "\"");
    ASSERT_TRUE(link);
    const auto choice = service.Get(*link);
    ASSERT_TRUE(choice && choice->status == 302);
    const std::string back = choice->get_header_value("Location");
    ASSERT_TRUE(std::regex_search(back, std::regex("^http://127\\.0\\.0\\.1:[0-9]+/")));
    const auto [origin, target] = split_address(back);
    const auto returned = httplib::Client(origin).Get(target);
    ASSERT_TRUE(returned && returned->status == 200) << back;
  }

  // The start page's applicant snapshot line.
  std::string applicant_snapshot() {
    const auto page = httplib::Client(base_url_).Get("/");
    if (!page) return {};
    std::smatch line;
    return std::regex_search(page->body, line, std::regex("ZAZUV1:[A-Za-z0-9+/=]+")) ? line.str() : "";
  }

  // Scrolls the finding card whose text holds `title` to the top of the view.
  static void show_card(e2e::AppWindow& app, const std::string& title) {
    app.session().execute(
        "[...document.querySelectorAll('[data-testid=coach-cards] .coach-card')]"
        ".find(card => card.textContent.includes(arguments[0])).scrollIntoView({block: 'start'});",
        Json::array({title}));
  }

  void expect_no_error_forms(e2e::AppWindow& app, const std::string& view) {
    EXPECT_EQ(app.session().execute(kErrorForms), Json::array()) << "in " << view;
  }

  test_support::TempDir files_;
  std::unique_ptr<e2e::ChildProcess> service_;
  std::string base_url_;
  e2e::SampleHome home_;
  std::filesystem::path opened_;
  std::unique_ptr<e2e::WebDriver> driver_;
};

TEST_F(SampleRun, AnOfficerSeesSampleDataInEveryView) {
  e2e::AppWindow app(*driver_, e2e::build_dir() / "quillmarrow");
  app.skip_first_run();
  app.sign_in("Officer", [&] { choose_tier("officer"); });

  app.click("[data-tour=nav-check]");
  app.wait_for_text("main", "Quillmarrow Raid Tools", /*partial=*/true);
  expect_no_error_forms(app, "Raid Check");
  app.keep_screenshot("sample-raid-check.png");

  app.click("[data-tour=nav-packages]");
  app.wait_for_text("[data-testid=package-row]", "Boss Mods", /*partial=*/true);
  expect_no_error_forms(app, "Packages");
  app.keep_screenshot("sample-packages.png");

  app.click("[data-tour=nav-presets]");
  app.wait_for_text("main", "Cooldown reminders for the council fight.", /*partial=*/true);
  expect_no_error_forms(app, "Configs");
  app.keep_screenshot("sample-configs.png");

  app.click("[data-tour=nav-raid-signups]");
  app.wait_for_text("main", "Late by 15 minutes", /*partial=*/true);
  expect_no_error_forms(app, "Raid Signups");
  app.keep_screenshot("sample-raid-signups.png");

  app.click("[data-tour=nav-scout]");
  app.wait_for_text("[data-watcher]", "Watching clipboard", /*partial=*/true);
  const std::string snapshot = applicant_snapshot();
  ASSERT_FALSE(snapshot.empty());
  const e2e::XClipboardText copied(snapshot);
  app.wait_for_text("[data-watcher]", "Imported", /*partial=*/true);
  app.wait_for(
      "return [...document.querySelectorAll('[data-applicant] [data-recommendation]')]"
      ".filter(e => ['TAKE', 'REVIEW', 'PASS'].includes(e.dataset.recommendation)).length >= 4;",
      Json::array());
  expect_no_error_forms(app, "Recruit Scout");
  app.keep_screenshot("sample-recruit-scout.png");

  app.click("[data-tour=nav-bosses]");
  app.wait_for_text("main", "Imperator Averzian", /*partial=*/true);
  expect_no_error_forms(app, "Boss Tools");
  app.keep_screenshot("sample-boss-tools.png");

  app.click("[data-tour=nav-coach]");
  app.type_into("[data-testid=coach-view] input[placeholder='us/illidan/emberwake']", kSampleGuild);
  app.click_text("[data-testid=coach-view] button", "Start session");
  app.wait_for_text("[data-testid=coach-pill]", "watching · last finding", /*partial=*/true);
  app.wait_for("return document.querySelectorAll('[data-testid=coach-cards] .coach-card').length >= 2;", Json::array());
  app.wait_for("return !!document.querySelector('[data-testid=coach-canvas]');", Json::array());
  // The guild's reports, in the sessions panel.
  app.click("[data-testid=coach-sessions] > button");
  app.wait_for_text("[data-testid=coach-sessions]", "Liberation of Undermine, Heroic progression", true);
  expect_no_error_forms(app, "Marshal 14");
  app.keep_screenshot("sample-coach.png");
  show_card(app, "Rik Reverb: amplifier soaks land late");
  app.keep_screenshot("sample-coach-frame.png");

  // A question is answered on the live streams, the model's activity and then the finding, and the
  // service's list holds the answer for the polls that follow.
  app.type_into("[data-testid=coach-ask] textarea", "Why do we wipe on Rik Reverb?");
  app.click_text("[data-testid=coach-ask] button", "Analyze");
  app.wait_for_text("[data-testid=coach-cards] .coach-card", "Answer: Why do we wipe on Rik Reverb?", true);
  app.click("[data-testid=coach-activity] > button");
  app.wait_for_text("[data-testid=coach-activity]", "Looking through tonight's pulls for", true);
  httplib::Client service(base_url_);
  const auto listed = service.Get("/v1/coach/findings?guildSlug=us%2Fillidan%2Femberwake",
                                  {{"Cookie", "qmw_session=sample-session-officer"}});
  ASSERT_TRUE(listed);
  EXPECT_NE(listed->body.find("Answer: Why do we wipe on Rik Reverb?"), std::string::npos);
  expect_no_error_forms(app, "Marshal 14");
  show_card(app, "Answer: Why do we wipe on Rik Reverb?");
  app.keep_screenshot("sample-coach-answer.png");
  app.click_text("[data-testid=coach-view] button", "Stop");
  app.wait_for_text("[data-testid=status-text]", "Marshal 14 stopped.");

  app.click("[data-tour=nav-settings]");
  app.wait_for_text("[data-testid=app-update-card]", "0.3.6", /*partial=*/true);
  expect_no_error_forms(app, "Settings");
  app.session().execute("document.querySelector('[data-testid=app-update-card]').scrollIntoView({block: 'end'});");
  app.keep_screenshot("sample-settings.png");
}

}  // namespace
