// The officer's guild tools, signed in through the real sign-in road: the raid coach shows a
// finding the service pushes down its live stream and every one of a flood of them, in order;
// the raid sign-up roster takes an attendance mark and hands the available raiders to Recruit
// Scout, which scores them; and Recruit Scout imports a snapshot copied in the game from the
// desktop's clipboard on its own.
#include "auth/session_token.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "e2e/support/x_clipboard.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/base64_encode.hpp"
#include "fake-service/coach_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/raid_signup_routes.hpp"
#include "fake-service/scout_routes.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "platform/secret_credential_store.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

namespace {

using e2e::Json;
using namespace std::chrono_literals;

constexpr const char* kGuild = "us/illidan/emberwake";

class GuildFeatures : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    auth_.set_viewer(fake_service::officer_viewer());
    auth_.set_refreshed_viewer(fake_service::officer_viewer());
    home_.add_addon("Quillmarrow", "0.3.5");
    driver_ = std::make_unique<e2e::WebDriver>(home_.environment(service_.base_url()));
    app_ = std::make_unique<e2e::AppWindow>(*driver_, e2e::build_dir() / "quillmarrow");
    app_->skip_first_run();
    app_->sign_in("Officer");
  }

  void TearDown() override {
    if (!app_) return;  // skipped, or failed before the app could sign in
    app_.reset();
    // The keyring is the test session's, shared by every test that runs in it after this one.
    qm::platform::SecretCredentialStore keyring;
    qm::auth::delete_session(keyring);
  }

  // Starts the coach's session for the guild and waits until its findings stream is open.
  void watch_guild() {
    app_->click("[data-tour=nav-coach]");
    app_->type_into("[data-testid=coach-view] input[placeholder='us/illidan/emberwake']", kGuild);
    app_->click_text("[data-testid=coach-view] button", "Start session");
    app_->wait_for_text("[data-testid=coach-pill]", "watching · no findings yet", /*partial=*/true);
    ASSERT_TRUE(coach_.wait_for_connections(fake_service::CoachRoutes::Stream::findings, 1, 20s));
  }

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  fake_service::CoachRoutes coach_{service_};
  fake_service::RaidSignupRoutes signups_{service_};
  fake_service::ScoutRoutes scout_{service_};
  e2e::SampleHome home_;
  std::unique_ptr<e2e::WebDriver> driver_;
  std::unique_ptr<e2e::AppWindow> app_;
};

TEST_F(GuildFeatures, TheCoachShowsAFindingPushedDownTheLiveStream) {
  e2e::AppWindow& app = *app_;
  ASSERT_NO_FATAL_FAILURE(watch_guild());
  ASSERT_EQ(coach_.received("/v1/coach/sessions").size(), 1u);
  EXPECT_NE(coach_.received("/v1/coach/sessions")[0].body.find(kGuild), std::string::npos);

  // The list stays empty, so only the stream can bring the finding in; the page notes the
  // moment it shows, since the next poll of the empty list would take it away again.
  app.session().execute(R"(
    window.seenTitles = [];
    new MutationObserver(() => document.querySelectorAll("[data-testid=coach-stream] .coach-card strong")
        .forEach(e => window.seenTitles.includes(e.textContent) || window.seenTitles.push(e.textContent)))
      .observe(document.body, {subtree: true, childList: true, characterData: true});)");
  const auto created_at =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const Json finding = {
      {"id", "finding-live-1"},
      {"guildSlug", kGuild},
      {"severity", "warning"},
      {"title", "Adds spawn early on P3"},
      {"body", "The second wave lands before the lust."},
      {"createdAt", created_at},
      {"panel",
       {{"v", 2},
        {"kind", "coach-ui"},
        {"severity", "warning"},
        {"title", "Adds spawn early on P3"},
        {"suggest", "Hold the second lust for the adds."},
        {"data",
         {{"spec",
           {{"root", "s"},
            {"elements", {{"s", {{"type", "Section"}, {"props", {{"title", "Intermission two"}}}}}}}}}}}}},
  };
  coach_.push_event(fake_service::CoachRoutes::Stream::findings, finding.dump());
  EXPECT_EQ(app.wait_for("return window.seenTitles.length ? window.seenTitles : false;", Json::array()),
            Json({"Adds spawn early on P3"}));

  // Once the service lists it too, the polls keep it, live tag and suggestion shown.
  coach_.set_answer("/v1/coach/findings", 200, Json{{"findings", {finding}}}.dump());
  const auto polls = coach_.received("/v1/coach/findings").size();
  ASSERT_TRUE(e2e::wait_until([&] { return coach_.received("/v1/coach/findings").size() > polls; }));
  app.wait_for_text("[data-testid=coach-stream] .coach-card strong", "Adds spawn early on P3");
  EXPECT_EQ(app.texts("[data-testid=coach-stream] .coach-suggest"), Json({"Hold the second lust for the adds."}));
  app.wait_for_text("[data-testid=coach-pill]", "watching · last finding", /*partial=*/true);
  app.keep_screenshot("coach.png");

  app.click_text("[data-testid=coach-view] button", "Stop");
  app.wait_for_text("[data-testid=coach-view] button", "Start session");
  EXPECT_EQ(coach_.received("/v1/coach/sessions/" + std::string(kGuild)).size(), 1u);
}

TEST_F(GuildFeatures, AFloodOfLiveFindingsReachesTheListWholeAndInOrder) {
  e2e::AppWindow& app = *app_;
  // The list answers an error, so the stream alone brings the findings in (a poll keeps the list).
  coach_.set_answer("/v1/coach/findings", 503, R"({"error":"busy"})");
  ASSERT_NO_FATAL_FAILURE(watch_guild());

  // Pushed in bursts, as fast as the stream takes them; four findings share each time, so ties
  // must keep the order they came in.
  constexpr int kFindings = 300;
  const auto base =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::string burst;
  for (int n = 0; n < kFindings; ++n) {
    const std::string id = "flood-" + std::to_string(n);
    burst += "data: " + fake_service::panel_finding(kGuild, id, "Finding " + std::to_string(n), base + n / 4) + "\n\n";
    if (n % 25 == 24) coach_.push(fake_service::CoachRoutes::Stream::findings, std::exchange(burst, {}));
  }
  app.wait_for_text("[data-testid=coach-stream] > div > span", std::to_string(kFindings) + " outputs", true, 60s);

  // The list draws only the cards near the view: scrolled through from the top a view at a time,
  // the cards it draws name every finding once, at its place, in the order they came.
  app.session().execute(R"(
    window.floodWalk = null;
    const scroller = document.querySelector("[data-slot=scroll-area-viewport]");
    const cards = () => [...document.querySelectorAll("[data-testid=coach-cards] [data-finding-id]")];
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    // Drawn once the cards cover the view (or the list ends in it); an edge of the view may fall in
    // the gap between two cards.
    const covered = () => {
      const view = scroller.getBoundingClientRect();
      const listElement = document.querySelector("[data-testid=coach-cards]");
      const list = listElement.getBoundingClientRect();
      const gap = (parseFloat(getComputedStyle(listElement).rowGap) || 0) + 1;
      const top = Math.max(view.top, list.top), bottom = Math.min(view.bottom, list.bottom);
      return bottom <= top || cards().some((card) => {
        const box = card.getBoundingClientRect();
        return box.top <= top + gap && box.bottom >= top - gap;
      }) && cards().some((card) => {
        const box = card.getBoundingClientRect();
        return box.top <= bottom + gap && box.bottom >= bottom - gap;
      });
    };
    (async () => {
      const places = {};
      const problems = [];
      for (scroller.scrollTop = 0; ; scroller.scrollTop += scroller.clientHeight) {
        for (let waited = 0; !covered() && waited < 600; waited += 1) await frame();
        await frame();
        let last = 0;
        for (const card of cards()) {
          const place = Number(card.getAttribute("aria-posinset"));
          if (place <= last) problems.push(`card ${place} drawn after card ${last}`);
          last = place;
          places[place] = card.getAttribute("data-finding-id");
        }
        if (scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 1) break;
      }
      const size = cards()[0]?.getAttribute("aria-setsize");
      window.floodWalk = { size, places: Object.keys(places).length, ids: Object.values(places), problems };
    })();)");
  // A walk of a few hundred screens takes a while on a busy machine.
  const Json seen = app.wait_for("return window.floodWalk;", Json::array(), 180s);
  EXPECT_EQ(seen["size"], std::to_string(kFindings));
  EXPECT_EQ(seen["problems"], Json::array());
  ASSERT_EQ(seen["places"], kFindings);
  for (int n = 0; n < kFindings; ++n) ASSERT_EQ(seen["ids"][n], "flood-" + std::to_string(n)) << "at place " << n + 1;
}

TEST_F(GuildFeatures, TheSignupRosterTakesAttendanceAndHandsWhoIsComingToRecruitScout) {
  e2e::AppWindow& app = *app_;
  app.click("[data-tour=nav-raid-signups]");
  // Officers see each raider's Discord name and id beside the character.
  const Json names = {"Brannoc#raid", "Lirael#raid", "Vexira#raid"};
  EXPECT_EQ(app.wait_for_texts("[data-signup] td:nth-child(2) .font-medium", names), names);
  EXPECT_EQ(app.texts("[data-signup] .mono.text-xs"),
            Json({"100200373", "\u2068Brannoc\u2069-\u2068stormrage\u2069", "tank", "1002003257",
                  "\u2068Lirael\u2069-\u2068stormrage\u2069", "healer", "1002003252",
                  "\u2068Vexira\u2069-\u2068stormrage\u2069", "dps"}));

  // An officer's attendance marks go to the service and stay in the rows.
  const auto mark = [&](const std::string& name, const std::string& attendance, std::size_t index) {
    const std::string select = "select[aria-label='Attendance for " + name + "']";
    app.choose(select, attendance);
    ASSERT_TRUE(e2e::wait_until([&] { return signups_.roster().signups[index].attendance == attendance; }));
    app.wait_for("const e = document.querySelector(args[0]); return e.value === args[1] && !e.disabled;",
                 {select, attendance});
  };
  mark("Brannoc#raid", "present", 0);
  mark("Lirael#raid", "absent", 1);
  app.keep_screenshot("raid-signups.png");

  // The raiders not marked absent go to Recruit Scout and come back scored.
  app.click_text("button", "Select available");
  app.click_text("button", "Recruit Scout (2)");
  app.wait_for(
      "return [...document.querySelectorAll('[data-applicant] [data-recommendation]')]"
      ".filter(e => ['TAKE', 'REVIEW', 'PASS'].includes(e.dataset.recommendation)).length >= 2;",
      Json::array());
  const Json characters = app.texts("[data-character] [role=button]");
  ASSERT_EQ(characters.size(), 2u) << characters;
  EXPECT_NE(characters[0].get<std::string>().find("Brannoc"), std::string::npos) << characters;
  EXPECT_NE(characters[1].get<std::string>().find("Vexira"), std::string::npos) << characters;
  const auto scored = scout_.received("/v1/scout/score");
  ASSERT_FALSE(scored.empty());
  EXPECT_NE(scored.back().body.find("Brannoc"), std::string::npos);
  EXPECT_EQ(scored.back().body.find("Lirael"), std::string::npos);
  app.keep_screenshot("recruit-scout.png");
}

TEST_F(GuildFeatures, RecruitScoutImportsASnapshotCopiedInTheGameWithoutAClick) {
  e2e::AppWindow& app = *app_;
  app.click("[data-tour=nav-scout]");
  app.wait_for_text("[data-watcher]", "Watching clipboard", /*partial=*/true);

  // The companion add-on's line, copied in the game while the view is open.
  const Json snapshot = {
      {"sessionId", "pgf-4242"},
      {"region", "US"},
      {"applicants",
       {{{"applicantId", 7},
         {"status", "applied"},
         {"members",
          {{{"fullName", "Corvane"},
            {"realmSlug", "stormrage"},
            {"region", "US"},
            {"classFile", "MAGE"},
            {"specId", 63},
            {"role", "DAMAGER"},
            {"itemLevel", 641}}}}}}},
      {"groupMembers", Json::array()},
  };
  const e2e::XClipboardText copied("  ZAZUV1:" + fake_service::base64_encode(snapshot.dump()) + "\n");

  app.wait_for_text("[data-watcher]", "Imported 1 applicant", /*partial=*/true);
  const Json characters = app.wait_for(
      "const rows = [...document.querySelectorAll('[data-applicant] [data-character]')];"
      "return rows.length ? rows.map(e => e.textContent) : false;",
      Json::array());
  ASSERT_EQ(characters.size(), 1u) << characters;
  EXPECT_NE(characters[0].get<std::string>().find("Corvane"), std::string::npos) << characters;
  // Imported, the applicant goes on to be scored with the guild's settings.
  app.wait_for_text("[data-testid=status-text]", "Scored 1 characters against", /*partial=*/true);
  app.wait_for(
      "return [...document.querySelectorAll('[data-applicant] [data-recommendation]')]"
      ".some(e => ['TAKE', 'REVIEW', 'PASS'].includes(e.dataset.recommendation));",
      Json::array());
  app.keep_screenshot("recruit-scout-clipboard.png");
}

}  // namespace
