// The page under the volume a guild can bring, in the real app: how long the Packages view and
// Raid Check's next actions take to show 5, 500 and 5,000 rows, and the longest frame meanwhile;
// then 10,000 coach findings in one second down the live stream: how long a command from the page
// takes meanwhile, when all of them are in the list, and how much the web process grows.
// Needs a display and a keyring: run it under scripts/with-test-session.
#include "auth/session_token.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/coach_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "platform/secret_credential_store.hpp"
#include "support/process_memory.hpp"
#include "support/timing.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::Json;
using namespace std::chrono_literals;

constexpr int kShowings = 3;
constexpr int kFindings = 10'000;
constexpr std::chrono::milliseconds kFloodLength = 1s;
constexpr int kFloodBursts = 100;
constexpr const char* kGuild = "us/illidan/emberwake";

std::filesystem::path app_binary() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "quillmarrow";
}

// Leaves the view for Settings, then opens it from the sidebar: the time until its first row is
// drawn, and the longest frame from the click until a second after (in `window.showing`).
constexpr const char* kShowView = R"(
  const [target, rows] = arguments;
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  window.showing = null;
  (async () => {
    document.querySelector("[data-tour=nav-settings]").click();
    while (document.querySelector(rows)) await frame();
    await frame();
    let last = performance.now(), longest = 0, measuring = true;
    const tick = (now) => {
      longest = Math.max(longest, now - last);
      last = now;
      if (measuring) requestAnimationFrame(tick);
    };
    await frame();
    requestAnimationFrame(tick);
    const start = performance.now();
    last = start;
    document.querySelector(target).click();
    while (!document.querySelector(rows)) await new Promise((resolve) => setTimeout(resolve, 0));
    await frame();
    const shown = performance.now() - start;
    await new Promise((resolve) => setTimeout(resolve, 1000));
    measuring = false;
    window.showing = { shown, longest: Math.max(longest, performance.now() - last) };
  })();)";

struct Showing {
  double shown_ms = 0;
  double longest_frame_ms = 0;
};

Showing show(e2e::AppWindow& window, const std::string& nav, const std::string& rows) {
  std::vector<double> shown;
  double longest = 0;
  for (int run = 0; run < kShowings; ++run) {
    window.session().execute(kShowView, Json::array({nav, rows}));
    const Json took = window.wait_for("return window.showing;", Json::array(), 300s);
    shown.push_back(took.at("shown").get<double>());
    longest = std::max(longest, took.at("longest").get<double>());
  }
  return {bench::median(shown), longest};
}

// The Packages view and the next actions of a toolkit of `packages` packages, none installed.
std::pair<Showing, Showing> lists_of(std::size_t packages) {
  fake_service::FakeService service;
  fake_service::ToolkitRoutes toolkit(service);
  toolkit.set_toolkit(fake_service::large_toolkit(packages, 0, 0));
  service.start();
  e2e::SampleHome home;
  e2e::WebDriver driver(home.environment(service.base_url()));
  e2e::AppWindow window(driver, app_binary());
  window.skip_first_run();
  window.wait_for("return document.querySelector('[data-testid=next-action]') !== null;", Json::array(), 120s);
  const Showing packages_view = show(window, "[data-tour=nav-packages]", "[data-testid=package-row]");
  const Showing next_actions = show(window, "[data-tour=nav-check]", "[data-testid=next-action]");
  service.stop();
  return {packages_view, next_actions};
}

// Calls a command from the page every 100 ms and times each answer from when the call was due, so
// a page too busy to send it counts as much as an answer slow to come; marks the frame in which the
// list first counts every finding; ends a second after that, or after `limit` ms.
constexpr const char* kWatchFlood = R"(
  const [count, limit] = arguments;
  const flood = (window.flood = { start: performance.now(), trips: [], drawnAt: null, longest: 0, ended: false });
  (async () => {
    for (let due = flood.start; due - flood.start < limit; due += 100) {
      if (flood.drawnAt !== null && due - flood.drawnAt > 1000) break;
      await new Promise((resolve) => setTimeout(resolve, Math.max(0, due - performance.now())));
      await window.quillmarrow.invoke("normalize_wow_path", { path: "/tmp" });
      flood.trips.push(performance.now() - due);
      due = Math.max(due, performance.now() - 100);
    }
    flood.ended = true;
  })();
  let last = performance.now();
  const tick = (now) => {
    flood.longest = Math.max(flood.longest, now - last);
    last = now;
    const counted = document.querySelector("[data-testid=coach-stream] > div > span")?.textContent ?? "";
    if (flood.drawnAt === null && counted.startsWith(`${count} outputs`)) flood.drawnAt = now;
    if (!flood.ended) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  return true;)";

int web_process_of(const e2e::WebDriver& driver) {
  for (int pid : bench::descendants_of(driver.pid()))
    if (bench::process_name(pid).starts_with("WebKitWebProces")) return pid;
  return -1;
}

void flood_of_findings() {
  fake_service::FakeService service;
  fake_service::ToolkitRoutes toolkit(service);
  fake_service::AuthRoutes auth(service);
  fake_service::CoachRoutes coach(service);
  auth.set_viewer(fake_service::officer_viewer());
  auth.set_refreshed_viewer(fake_service::officer_viewer());
  // The list answers an error, so the stream alone brings the findings in.
  coach.set_answer("/v1/coach/findings", 503, R"({"error":"busy"})");
  service.start();
  e2e::SampleHome home;
  e2e::WebDriver driver(home.environment(service.base_url()));
  {
    e2e::AppWindow window(driver, app_binary());
    window.skip_first_run();
    window.sign_in("Officer");
    window.click("[data-tour=nav-coach]");
    window.type_into("[data-testid=coach-view] input[placeholder='us/illidan/emberwake']", kGuild);
    window.click_text("[data-testid=coach-view] button", "Start session");
    window.wait_for_text("[data-testid=coach-pill]", "watching · no findings yet", /*partial=*/true);
    if (!coach.wait_for_connections(fake_service::CoachRoutes::Stream::findings, 1, 20s))
      throw std::runtime_error("the findings stream never opened");

    // The bursts, ready before the clock starts.
    const auto base =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::vector<std::string> bursts(kFloodBursts);
    for (int n = 0; n < kFindings; ++n) {
      const std::string id = "flood-" + std::to_string(n);
      bursts[n * kFloodBursts / kFindings] +=
          "data: " + fake_service::panel_finding(kGuild, id, "Finding " + std::to_string(n), base + n) + "\n\n";
    }
    const int web = web_process_of(driver);
    std::this_thread::sleep_for(2s);  // the view at rest
    const long pss_before = bench::pss_kb({web});
    const long anonymous_before = bench::anonymous_pss_kb({web});

    constexpr double kLimitMs = 120'000;
    window.session().execute(kWatchFlood, Json::array({kFindings, kLimitMs}));
    std::atomic<bool> sampling = true;
    long pss_peak = pss_before;
    std::thread sampler([&] {
      while (sampling) {
        pss_peak = std::max(pss_peak, bench::pss_kb({web}));
        std::this_thread::sleep_for(100ms);
      }
    });
    const auto start = bench::Clock::now();
    for (int burst = 0; burst < kFloodBursts; ++burst) {
      std::this_thread::sleep_until(start + kFloodLength * burst / kFloodBursts);
      coach.push(fake_service::CoachRoutes::Stream::findings, std::move(bursts[burst]));
    }
    const double pushed_ms = bench::ms_since(start);
    const Json flood = window.wait_for("return window.flood.ended && window.flood;", Json::array(), 150s);
    std::this_thread::sleep_for(2s);  // let the page's collector catch up
    sampling = false;
    sampler.join();
    const long pss_after = bench::pss_kb({web});
    const long anonymous_after = bench::anonymous_pss_kb({web});

    std::vector<double> trips;
    for (const Json& trip : flood.at("trips")) trips.push_back(trip.get<double>());
    std::printf("flood: %d findings pushed down the stream in %.0f ms\n", kFindings, pushed_ms);
    std::printf(
        "  a command's answer meanwhile, from when it was due: %zu calls, median %.1f ms, longest %.1f ms "
        "(goal <= 1000 ms)\n",
        trips.size(), trips.empty() ? 0.0 : bench::median(trips),
        trips.empty() ? 0.0 : *std::max_element(trips.begin(), trips.end()));
    if (flood.at("drawnAt").is_number())
      std::printf("  all %d in the list after %.0f ms (goal <= 5000 ms)\n", kFindings,
                  flood.at("drawnAt").get<double>() - flood.at("start").get<double>());
    else std::printf("  not all %d in the list after %.0f ms\n", kFindings, kLimitMs);
    std::printf("  longest frame %.0f ms\n", flood.at("longest").get<double>());
    std::printf(
        "  web process PSS %.1f MB -> peak %.1f MB (%+.1f MB), after %.1f MB (%+.1f MB; anonymous %+.1f MB) "
        "(goal < +200 MB)\n",
        pss_before / 1024.0, pss_peak / 1024.0, (pss_peak - pss_before) / 1024.0, pss_after / 1024.0,
        (pss_after - pss_before) / 1024.0, (anonymous_after - anonymous_before) / 1024.0);
  }
  service.stop();
  // The keyring is the test session's, shared by whatever runs in it next.
  qm::platform::SecretCredentialStore keyring;
  qm::auth::delete_session(keyring);
}

}  // namespace

int main() {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "needs a display and a keyring: run it under scripts/with-test-session\n");
    return 1;
  }
  // A list of five shows what opening the view costs whatever its length.
  const auto [packages_5, next_5] = lists_of(5);
  const auto [packages_500, next_500] = lists_of(500);
  const auto [packages_5000, next_5000] = lists_of(5000);
  const auto report = [](const char* what, const Showing& five, const Showing& few, const Showing& many) {
    std::printf(
        "%s: 5 rows shown in %.0f ms, 500 in %.0f ms, 5,000 in %.0f ms, ratio 5,000 / 500 %.2f (goal <= 3); "
        "longest frame %.0f ms, %.0f ms, %.0f ms (goal <= 100 ms)\n",
        what, five.shown_ms, few.shown_ms, many.shown_ms, many.shown_ms / few.shown_ms, five.longest_frame_ms,
        few.longest_frame_ms, many.longest_frame_ms);
  };
  report("packages view", packages_5, packages_500, packages_5000);
  report("next actions", next_5, next_500, next_5000);
  std::fflush(stdout);
  flood_of_findings();
  return 0;
}
