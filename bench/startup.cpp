// Start-up of the app against a bare GTK window with a web view and a one-line page, launched the
// same way in turns by WebKitWebDriver: the time from asking for the session to the first text in
// the page and to its first contentful paint, each step on the way there, and then the memory of
// the program and of every WebKit process below it (proportional set size, and its anonymous part)
// once the page has settled. The app's own steps come from its start-up debug messages
// (G_MESSAGES_DEBUG=quillmarrow) and the files it serves, the page's from its navigation timing and
// the marks it sets. The app runs as a returning user against the sample service; the bare window
// is this program with --bare-window.
// While the app starts, the real pointer clicks "Packages" in the sidebar every 20 ms, and once
// more as soon as the screen shows the first view (display/first_view_clicks.hpp): the benchmark
// prints when that click is answered (the view switched, in the frame after) against the bare
// window's first text, and how many of those clicks the window lost.
// Needs a display: run it under scripts/with-test-session, as bench_startup [rounds].
#include "display/first_view_clicks.hpp"
#include "display/x_screen.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "platform/startup_steps.hpp"
#include "support/process_memory.hpp"
#include "support/timing.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using e2e::Json;
using namespace std::chrono_literals;

constexpr int kDefaultRounds = 9;
constexpr const char* kBareWindowFlag = "--bare-window";

// The navigation item the pointer clicks, and the view it opens.
constexpr const char* kClickedItem = "[data-tour=nav-packages]";
constexpr const char* kClickedViewShown = "!!document.querySelector('.qmw-view[data-view=packages]')";

// A script that waits, without polling the page, until the clicked item's view is shown and
// answers, in the frame after, when that frame came (epoch ms); or until the page's start-up has
// ended (`isSettled`) with another view shown, and answers null.
std::string click_answer_script(const std::string& settled) {
  return "const isSettled = () => {" + settled + "};\nconst shown = () => " + kClickedViewShown + ";\n" + R"(
    const answer = () => requestAnimationFrame(() => setTimeout(() => done(performance.timeOrigin + performance.now())));
    if (shown()) return answer();
    if (isSettled()) return done(null);
    const observer = new MutationObserver(() => {
      if (!shown() && !isSettled()) return;
      observer.disconnect();
      shown() ? answer() : done(null);
    });
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });)";
}

// The reference: a plain window, a web view that WebDriver may drive, and one line of text.
int run_bare_window(int argc, char** argv) {
  qm::platform::note_startup_step("entered main");
  gtk_init(&argc, &argv);
  qm::platform::note_startup_step("display opened");
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_set_automation_allowed(context, TRUE);
  WebKitWebView* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "is-controlled-by-automation", TRUE, nullptr));
  g_signal_connect(context, "automation-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
                     g_signal_connect(session, "create-web-view",
                                      G_CALLBACK(+[](WebKitAutomationSession*, gpointer view) { return view; }), view);
                   }),
                   view);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1120, 720);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(view, "<p>Quillmarrow</p>", nullptr);
  qm::platform::note_startup_step("window opened, page asked for");
  gtk_main();
  return 0;
}

struct ProcessMemory {
  long pss_kb = 0;
  long anonymous_kb = 0;
};

// A moment of a launch and its time, in milliseconds after the session was asked for.
struct Step {
  std::string name;
  double at_ms = 0;
};

struct Launch {
  double first_text_ms = 0;
  std::optional<double> first_paint_ms;
  // When the click on the first view was answered; none for the bare window or a click lost.
  std::optional<double> click_answered_ms;
  bool click_lost = false;
  // In the order they came, the first text last.
  std::vector<Step> steps;
  // The processor time each process had used by the first text, by name as below.
  std::map<std::string, double> cpu_at_first_text_ms;
  ProcessMemory total;
  // By process name, the program itself under "program" so that both sides line up.
  std::map<std::string, ProcessMemory> by_process;
};

void add_process(Launch& launch, int pid) {
  const ProcessMemory memory{bench::pss_kb({pid}), bench::anonymous_pss_kb({pid})};
  const std::string name = bench::process_name(pid);
  ProcessMemory& named = launch.by_process[name.starts_with("WebKit") ? name : "program"];
  for (ProcessMemory* sum : {&named, &launch.total}) {
    sum->pss_kb += memory.pss_kb;
    sum->anonymous_kb += memory.anonymous_kb;
  }
}

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double epoch_ms(std::chrono::system_clock::time_point at) {
  return std::chrono::duration<double, std::milli>(at.time_since_epoch()).count();
}

// Polls a script until it returns true; the page may not exist yet on the first polls.
void poll_until_true(e2e::WebDriverSession& session, const std::string& script) {
  for (const auto limit = Clock::now() + 60s; Clock::now() < limit;) {
    try {
      if (session.execute(script) == true) return;
    } catch (const e2e::WebDriverError&) {
    }
  }
  throw std::runtime_error("the page never reached: " + script);
}

// The app's steps from its debug messages: "start-up step at {monotonic ms} ms: {what}".
std::vector<Step> native_steps(const std::filesystem::path& messages, Clock::time_point start) {
  const double start_ms = std::chrono::duration<double, std::milli>(start.time_since_epoch()).count();
  static const std::regex line(R"(start-up step at ([0-9.]+) ms: (.*)$)");
  std::vector<Step> steps;
  std::istringstream lines(test_support::read_file(messages));
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    if (std::regex_search(text, match, line)) steps.push_back({match[2], std::stod(match[1]) - start_ms});
  }
  return steps;
}

// The page's steps as epoch milliseconds: from its navigation timing, the navigation started in the
// web process, the document asked for and received, its script run (DOMContentLoaded waits for
// the module script) and its load event once it has come, then the marks the page sets on its way
// to its first view (the web view keeps no resource timing of the app's own scheme). A page loaded
// from a text has only the first.
std::vector<Step> page_steps(e2e::WebDriverSession& session, std::chrono::system_clock::time_point launched_at) {
  const Json timing = session.execute(R"(
    const nav = performance.getEntriesByType("navigation")[0];
    const at = ms => performance.timeOrigin + ms;
    const steps = [["navigation started", at(0)]];
    if (nav) {
      steps.push(["document asked for", at(nav.requestStart)], ["document received", at(nav.responseEnd)],
                 ["page script run", at(nav.domContentLoadedEventStart)]);
      if (nav.loadEventEnd > 0) steps.push(["page loaded", at(nav.loadEventEnd)]);
    }
    for (const mark of performance.getEntriesByType("mark")) steps.push([mark.name, at(mark.startTime)]);
    return steps;)");
  std::vector<Step> steps;
  for (const Json& step : timing) steps.push_back({step[0], step[1].get<double>() - epoch_ms(launched_at)});
  return steps;
}

// When the view the clicks open was shown, in the frame after it took the window, in ms after the
// launch; none once the clicks are made, the start-up has ended and, a frame later, another view is
// still shown: the click was lost.
std::optional<double> click_answered_at(e2e::WebDriverSession& session, bench::FirstViewClicks& clicks,
                                        const std::string& settled, std::chrono::system_clock::time_point launched_at) {
  const std::string wait_for_answer = click_answer_script(settled);
  for (const auto limit = Clock::now() + 60s; Clock::now() < limit;) {
    try {
      const Json answered = session.execute_async(wait_for_answer);
      if (answered.is_number()) return answered.get<double>() - epoch_ms(launched_at);
      clicks.wait();
      const Json shown_a_frame_later = session.execute_async(
          std::string("requestAnimationFrame(() => setTimeout(() => done(") + kClickedViewShown + ")));");
      if (shown_a_frame_later != true) return std::nullopt;
    } catch (const e2e::WebDriverError&) {
      // The page was not there yet, or went on to another document.
    }
  }
  throw std::runtime_error("the app neither answered the click nor ended its start-up");
}

// Launches one program under a driver of its own, which takes the program with it when it ends,
// and measures it; `settled` says when its start-up is over. With `clicked`, the place of the
// navigation item on the screen, the real pointer clicks it from the start.
Launch launch(const std::map<std::string, std::string>& environment, const std::filesystem::path& program,
              const std::vector<std::string>& arguments, const std::string& settled,
              const std::filesystem::path& messages, const std::optional<bench::ScreenRect>& clicked = std::nullopt) {
  std::map<std::string, std::string> with_messages = environment;
  with_messages["G_MESSAGES_DEBUG"] = "quillmarrow";
  e2e::WebDriver driver(with_messages, {.target = "", .stderr_file = messages});
  Launch measured;
  const auto launched_at = std::chrono::system_clock::now();
  const auto start = Clock::now();
  std::optional<bench::FirstViewClicks> clicks;
  if (clicked) clicks.emplace(*clicked);
  e2e::WebDriverSession session(driver, program, arguments);
  poll_until_true(session, "return !!document.body && document.body.innerText.trim().length > 0;");
  measured.first_text_ms = ms_between(start, Clock::now());
  for (int pid : bench::descendants_of(driver.pid())) {
    const std::string name = bench::process_name(pid);
    measured.cpu_at_first_text_ms[name.starts_with("WebKit") ? name : "program"] += bench::cpu_ms({pid});
  }
  std::optional<bench::FirstViewClicks::Made> made;
  if (clicks) {
    measured.click_answered_ms = click_answered_at(session, *clicks, settled, launched_at);
    made = clicks->wait();
    measured.click_lost = !measured.click_answered_ms && made->last_click_pressed;
  }
  for (const auto limit = Clock::now() + 5s; !measured.first_paint_ms && Clock::now() < limit;) {
    const Json paint = session.execute(
        "const e = performance.getEntriesByName('first-contentful-paint')[0];"
        "return e ? performance.timeOrigin + e.startTime : null;");
    if (paint.is_number()) measured.first_paint_ms = paint.get<double>() - epoch_ms(launched_at);
  }
  measured.steps = native_steps(messages, start);
  for (Step& step : page_steps(session, launched_at)) measured.steps.push_back(std::move(step));
  if (made && made->first_view_seen)
    measured.steps.push_back({"first view on screen", ms_between(start, *made->first_view_seen)});
  if (made && made->last_click_pressed)
    measured.steps.push_back({"click pressed on the first view", ms_between(start, *made->last_click_pressed)});
  std::stable_sort(measured.steps.begin(), measured.steps.end(),
                   [](const Step& a, const Step& b) { return a.at_ms < b.at_ms; });
  measured.steps.push_back({"first text", measured.first_text_ms});
  if (measured.click_answered_ms) measured.steps.push_back({"click answered", *measured.click_answered_ms});
  poll_until_true(session, settled);
  std::this_thread::sleep_for(1s);  // the processes finish what their start-up began
  for (int pid : bench::descendants_of(driver.pid())) add_process(measured, pid);
  return measured;
}

// Where an element of the page is on the screen: its place in the page, from where the page's
// window is; checked by moving the real pointer onto it, which the page must then see there.
bench::ScreenRect screen_place_of(e2e::WebDriverSession& session, const std::string& selector) {
  const Json box = session.execute(R"(
    const box = document.querySelector(arguments[0]).getBoundingClientRect();
    return [window.screenX + box.x, window.screenY + box.y, box.width, box.height];)",
                                   Json::array({selector}));
  const bench::ScreenRect place{static_cast<int>(box[0].get<double>()), static_cast<int>(box[1].get<double>()),
                                static_cast<int>(box[2].get<double>()), static_cast<int>(box[3].get<double>())};
  bench::XScreen screen;
  screen.move_pointer(place.x + place.width / 2, place.y + place.height / 2);
  const Json hovered = session.wait_for("return document.querySelector('" + selector + "').matches(':hover');", 5s);
  if (hovered != true)
    throw std::runtime_error("the pointer at the screen's " + std::to_string(place.x) + ", " + std::to_string(place.y) +
                             " does not reach " + selector);
  return place;
}

std::string paint_text(const std::optional<double>& ms) {
  return ms ? std::to_string(static_cast<int>(*ms)) + " ms" : "n/a";
}

double mb(long kb) { return static_cast<double>(kb) / 1024; }

double median_of(const std::vector<Launch>& launches, const std::function<double(const Launch&)>& figure) {
  std::vector<double> samples;
  for (const Launch& launch : launches) samples.push_back(figure(launch));
  return bench::median(samples);
}

// The time of a launch's step of that name, if it has one.
std::optional<double> step_at(const Launch& launch, const std::string& name) {
  const auto found =
      std::find_if(launch.steps.begin(), launch.steps.end(), [&name](const Step& step) { return step.name == name; });
  return found == launch.steps.end() ? std::nullopt : std::optional<double>(found->at_ms);
}

// Each step's median time, and the median of the time from the step before it, in the order of the
// first launch's steps; each launch counts by its own steps of those names, whatever their order.
void print_steps(const char* side, const std::vector<Launch>& launches) {
  std::printf("median steps, %s (ms after the session was asked for; + the time since the step before):\n", side);
  const std::vector<Step>& named = launches.front().steps;
  for (std::size_t i = 0; i < named.size(); ++i) {
    std::vector<double> at, since;
    for (const Launch& launch : launches) {
      const std::optional<double> this_step = step_at(launch, named[i].name);
      const std::optional<double> before = i ? step_at(launch, named[i - 1].name) : 0.0;
      if (!this_step) continue;
      at.push_back(*this_step);
      if (before) since.push_back(*this_step - *before);
    }
    if (at.empty()) continue;
    std::printf("  %-40s %6.0f  %+6.0f\n", named[i].name.c_str(), bench::median(at),
                since.empty() ? 0.0 : bench::median(since));
  }
}

// The median processor time of each process by the first text: unlike the times above, it hardly
// moves with what else the machine runs.
void print_cpu(const char* side, const std::vector<Launch>& launches) {
  std::printf("median processor time by the first text, %s:", side);
  for (const auto& [name, first] : launches.front().cpu_at_first_text_ms) {
    std::printf(" %s %.0f ms", name.c_str(), median_of(launches, [&name](const Launch& launch) {
                  const auto found = launch.cpu_at_first_text_ms.find(name);
                  return found == launch.cpu_at_first_text_ms.end() ? 0.0 : found->second;
                }));
  }
  std::printf("\n");
}

// The median PSS of each process, and its anonymous part.
void print_processes(const char* side, const std::vector<Launch>& launches) {
  std::printf("median PSS by process, %s (anonymous part):", side);
  for (const auto& [name, first] : launches.front().by_process) {
    const auto memory = [&name](const Launch& launch) {
      const auto found = launch.by_process.find(name);
      return found == launch.by_process.end() ? ProcessMemory{} : found->second;
    };
    std::printf(" %s %.1f MB (%.1f)", name.c_str(),
                median_of(launches, [&](const Launch& l) { return mb(memory(l).pss_kb); }),
                median_of(launches, [&](const Launch& l) { return mb(memory(l).anonymous_kb); }));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kBareWindowFlag) == 0) return run_bare_window(argc, argv);
  // bench_startup [rounds]
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "needs a display: run it under scripts/with-test-session\n");
    return 1;
  }
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path app = self.parent_path().parent_path() / "quillmarrow";

  fake_service::FakeService service;
  fake_service::ToolkitRoutes toolkit(service);
  service.start();
  e2e::SampleHome home;
  const std::filesystem::path messages = home.path() / "start-up-messages.txt";
  const std::map<std::string, std::string> environment = home.environment(service.base_url());
  bench::ScreenRect clicked;
  {
    // Once through the first run, so that every measured start is a returning user's, whose first
    // view has the clicked item where this window shows it.
    e2e::WebDriver driver(environment);
    e2e::AppWindow first(driver, app);
    first.skip_first_run();
    clicked = screen_place_of(first.session(), kClickedItem);
  }

  const std::string app_settled = R"(
    const text = document.querySelector("[data-testid=status-text]");
    return !!text && text.textContent !== "Starting Quillmarrow…" &&
        !document.querySelector("[data-slot=status-line] [data-pulse]");)";
  std::vector<Launch> app_launches, bare_launches;
  std::printf("start-up, %d rounds (the app first in odd rounds, the bare window first in even ones)\n", rounds);
  for (int round = 1; round <= rounds; ++round) {
    const auto launch_app = [&] { return launch(environment, app, {"--automation"}, app_settled, messages, clicked); };
    const auto launch_bare = [&] {
      return launch(environment, self, {kBareWindowFlag, "--automation"}, "return true;", messages);
    };
    std::optional<Launch> ours, bare;
    if (round % 2) {
      ours = launch_app();
      bare = launch_bare();
    } else {
      bare = launch_bare();
      ours = launch_app();
    }
    std::printf(
        "round %d: app first text %6.0f ms, first paint %8s, click answered %8s, PSS %6.1f MB | bare first text "
        "%6.0f ms, first paint %8s, PSS %6.1f MB\n",
        round, ours->first_text_ms, paint_text(ours->first_paint_ms).c_str(),
        ours->click_lost ? "lost" : paint_text(ours->click_answered_ms).c_str(), mb(ours->total.pss_kb),
        bare->first_text_ms, paint_text(bare->first_paint_ms).c_str(), mb(bare->total.pss_kb));
    app_launches.push_back(*ours);
    bare_launches.push_back(*bare);
  }
  const auto first_text = [](const Launch& launch) { return launch.first_text_ms; };
  const auto pss = [](const Launch& launch) { return mb(launch.total.pss_kb); };
  const auto anonymous = [](const Launch& launch) { return mb(launch.total.anonymous_kb); };
  const double app_text = median_of(app_launches, first_text), bare_text = median_of(bare_launches, first_text);
  const double app_pss = median_of(app_launches, pss), bare_pss = median_of(bare_launches, pss);
  const double app_anonymous = median_of(app_launches, anonymous), bare_anonymous = median_of(bare_launches, anonymous);
  std::printf("median first text: app %.0f ms, bare %.0f ms, ratio %.2f (goal <= 1.10)\n", app_text, bare_text,
              app_text / bare_text);
  // Each app launch against the bare one right after it, which the machine's load shares.
  std::vector<double> round_ratios;
  for (std::size_t i = 0; i < app_launches.size(); ++i)
    round_ratios.push_back(app_launches[i].first_text_ms / bare_launches[i].first_text_ms);
  std::printf("median of the rounds' first text ratios: %.2f\n", bench::median(round_ratios));
  // The first contentful paint, where WebKit reports one: the text is on screen from then, while the
  // poll above lands only once the page's main thread is free again.
  std::vector<double> app_paints, bare_paints;
  for (const Launch& launch : app_launches)
    if (launch.first_paint_ms) app_paints.push_back(*launch.first_paint_ms);
  for (const Launch& launch : bare_launches)
    if (launch.first_paint_ms) bare_paints.push_back(*launch.first_paint_ms);
  if (!app_paints.empty() && !bare_paints.empty()) {
    const double app_paint = bench::median(app_paints), bare_paint = bench::median(bare_paints);
    std::printf("median first contentful paint: app %.0f ms, bare %.0f ms, ratio %.2f\n", app_paint, bare_paint,
                app_paint / bare_paint);
  }
  // The click made as soon as the first view is on screen, answered against the bare window's first text.
  std::vector<double> answers, answer_ratios;
  int lost = 0;
  for (std::size_t i = 0; i < app_launches.size(); ++i) {
    if (app_launches[i].click_lost) ++lost;
    if (!app_launches[i].click_answered_ms) continue;
    answers.push_back(*app_launches[i].click_answered_ms);
    answer_ratios.push_back(*app_launches[i].click_answered_ms / bare_launches[i].first_text_ms);
  }
  if (!answers.empty()) {
    const double answered = bench::median(answers);
    std::printf(
        "median click answered: app %.0f ms, bare first text %.0f ms, ratio %.2f, median of the rounds' ratios %.2f "
        "(goal <= 1.20)\n",
        answered, bare_text, answered / bare_text, bench::median(answer_ratios));
  }
  std::printf("clicks lost after the first paint: %d of %zu (goal 0)\n", lost, app_launches.size());
  std::printf("median PSS: app %.1f MB, bare %.1f MB, ratio %.2f (goal <= 1.30)\n", app_pss, bare_pss,
              app_pss / bare_pss);
  // The shared libraries' share of PSS moves with whatever else on the machine maps them; this does not.
  std::printf("median anonymous PSS: app %.1f MB, bare %.1f MB, ratio %.2f\n", app_anonymous, bare_anonymous,
              app_anonymous / bare_anonymous);
  print_steps("app", app_launches);
  print_steps("bare", bare_launches);
  print_cpu("app", app_launches);
  print_cpu("bare", bare_launches);
  print_processes("app", app_launches);
  print_processes("bare", bare_launches);
  service.stop();
  return 0;
}
