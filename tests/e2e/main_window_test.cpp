// The real executable under the virtual display, driven through WebKitWebDriver against the
// sample service.
#include "e2e/support/app_process.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/child_process.hpp"
#include "e2e/support/webdriver_client.hpp"
#include "e2e/support/x11_windows.hpp"
#include "fake-service/fake_service.hpp"
#include "shell/page_background.hpp"
#include "support/source_dir.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace {

using e2e::Json;
using namespace std::chrono_literals;

std::filesystem::path app_binary() { return test_support::build_dir() / "quillmarrow"; }

// A skip in SetUp keeps the test body from running, so a test that does run can rely on driver_
// being set.
class MainWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    // Both variables lead into the temporary directory, which gives each test its own profile. The
    // Ctrl+W test also uses the LOCALAPPDATA value to recognise its process.
    environment_ = {{"QUILLMARROW_SERVER_URL", service_.base_url()},
                    {"LOCALAPPDATA", home_.path().string()},
                    {"HOME", home_.path().string()}};
    driver_ = std::make_unique<e2e::WebDriver>(environment_);
  }

  // The render check is an EXPECT because the ASSERT macros return without a value and cannot be
  // used in a function that returns one. A result other than true is therefore recorded as a
  // failure while the caller still gets its session.
  std::unique_ptr<e2e::WebDriverSession> launch() {
    auto session =
        std::make_unique<e2e::WebDriverSession>(*driver_, app_binary(), std::vector<std::string>{"--automation"});
    const Json rendered = session->wait_for(e2e::kAppRenderedScript, 30s);
    EXPECT_EQ(rendered, true) << "the page did not render into #root";
    return session;
  }

  // Calls a command through the page bridge; {"value": ...} or {"error": "..."}.
  static Json invoke(e2e::WebDriverSession& session, const std::string& name, const Json& args = Json::object()) {
    // Both outcomes of the promise end in done(), so a rejected command comes back as data that a
    // test can compare instead of as a failed script. A command that resolves to null gives
    // {"value": null}.
    return session.execute_async(
        "window.quillmarrow.invoke(arguments[0], arguments[1]).then(value => done({value}), error => done({error}));",
        Json::array({name, args}));
  }

  // Makes the desktop's default handler for web, mail and file links a stand-in that writes each
  // address it gets as a line of the file returned, for the app launched next.
  std::filesystem::path record_opened_links() {
    const auto opened = home_.path() / "opened.txt";
    // The word sh after the quoted script fills $0, so the address put in place of %u arrives as
    // $1. The >> creates the file at the first link and appends afterwards, which keeps the
    // addresses of earlier links.
    home_.write("data/applications/qm-test-opener.desktop",
                "[Desktop Entry]\nType=Application\nName=Test opener\nNoDisplay=true\n"
                "Exec=/bin/sh -c 'echo \"$1\" >> " +
                    opened.string() + "' sh %u\n");
    // The file scheme is registered as well, although no test expects it to be used: a file link
    // that did get through would leave a line, and that makes its absence meaningful.
    home_.write("config/mimeapps.list",
                "[Default Applications]\nx-scheme-handler/https=qm-test-opener.desktop\n"
                "x-scheme-handler/mailto=qm-test-opener.desktop\nx-scheme-handler/file=qm-test-opener.desktop\n");
    environment_["XDG_DATA_HOME"] = (home_.path() / "data").string();
    environment_["XDG_CONFIG_HOME"] = (home_.path() / "config").string();
    // The driver from SetUp was built before the two XDG variables were set, so it is replaced.
    // Call this before launch(), since a session opened earlier belongs to the driver destroyed
    // here.
    driver_ = std::make_unique<e2e::WebDriver>(environment_);
    return opened;
  }

  // Members are destroyed in reverse order, so the driver goes first, while the temporary home and
  // the service still exist.
  fake_service::FakeService service_;
  test_support::TempDir home_;
  std::map<std::string, std::string> environment_;
  std::unique_ptr<e2e::WebDriver> driver_;
};

TEST_F(MainWindow, OpensTheEmbeddedPageAndTalksThroughTheBridge) {
  auto session = launch();
  EXPECT_EQ(session->title(), "Quillmarrow");
  EXPECT_TRUE(session->url().starts_with("app://localhost/")) << session->url();
  EXPECT_EQ(session->execute("return window.quillmarrow.windowLabel;"), "main");

  // Command round trips through the table, and names it does not hold rejected with the shell's text.
  EXPECT_EQ(invoke(*session, "auth_cancel_sign_in"), Json({{"value", nullptr}}));
  EXPECT_EQ(invoke(*session, "no_such_command"), Json({{"error", "command no_such_command not found"}}));
  // A braced list of pairs that start with a string becomes an object and the inner braces an
  // array, so this expects {"value": ["main"]}.
  EXPECT_EQ(invoke(*session, "plugin:window|get_all_windows"), Json({{"value", {"main"}}}));
  EXPECT_EQ(
      invoke(*session, "plugin:window|show", {{"label", 3}}),
      Json({{"error",
             "invalid args `label` for command `plugin:window|show`: invalid type: number `3`, expected a string"}}));

  // An event emitted through the shell reaches a listener of its channel, payload order intact.
  const Json event = session->execute_async(R"(
    window.quillmarrow.listen("coach://finding", event => done(JSON.stringify(event))).then(() =>
      window.quillmarrow.invoke("plugin:event|emit", {event: "coach://finding", payload: {id: "f-1", body: "Move out", at: 3}}));
  )");
  // The page turns the event into text before returning it, so key order counts: sorted keys would
  // read at, body, id and fail. The emit waits for the listen promise, otherwise the event could
  // pass before anyone listens.
  EXPECT_EQ(event, R"({"event":"coach://finding","payload":{"id":"f-1","body":"Move out","at":3}})");

  const std::string png = session->screenshot_png();
  // More than eight bytes means that something follows the eight-byte PNG signature checked next.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  const auto artifacts = test_support::build_dir() / "test-artifacts";
  std::filesystem::create_directories(artifacts);
  std::ofstream(artifacts / "main-window.png", std::ios::binary) << png;
}

TEST_F(MainWindow, KeepsThePageOnItsOriginAndOpensOverlayWindowsOnce) {
  auto session = launch();
  session->execute("location.href = 'file:///etc/passwd';");
  // Navigation is asynchronous, so an address read at once could still be the old one even if the
  // page were about to leave.
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(session->url().starts_with("app://localhost/")) << session->url();

  const Json overlay = {{"label", "boss-tool-overlay-imperator-averzian-board-coach"},
                        {"url", "/?overlay=averzian-board"},
                        {"title", "Averzian Board Coach"},
                        {"width", 320},
                        {"height", 360},
                        {"decorations", false},
                        {"transparent", true},
                        {"alwaysOnTop", true},
                        {"skipTaskbar", true}};
  EXPECT_EQ(invoke(*session, "plugin:webview|create_webview_window", overlay), Json({{"value", nullptr}}));
  EXPECT_EQ(invoke(*session, "plugin:window|get_all_windows"),
            Json({{"value", {"main", "boss-tool-overlay-imperator-averzian-board-coach"}}}));
  EXPECT_EQ(
      invoke(*session, "plugin:webview|create_webview_window", overlay),
      Json({{"error", "a window with the label `boss-tool-overlay-imperator-averzian-board-coach` already exists"}}));
  Json outside = overlay;
  // The new label rules out the duplicate-label error seen above, which leaves the outside address
  // as the difference from the accepted call.
  outside["label"] = "elsewhere";
  outside["url"] = "https://example.com/";
  EXPECT_TRUE(invoke(*session, "plugin:webview|create_webview_window", outside).contains("error"));

  EXPECT_EQ(invoke(*session, "plugin:window|close", {{"label", overlay["label"]}}), Json({{"value", nullptr}}));
  // The close command may answer before the window has left the list, so the page asks again every
  // 50 ms until one label remains.
  const Json remaining = session->execute_async(R"(
    const poll = () => window.quillmarrow.invoke("plugin:window|get_all_windows").then(labels =>
      labels.length === 1 ? done(labels) : setTimeout(poll, 50));
    poll();
  )");
  EXPECT_EQ(remaining, Json({"main"}));
}

// From the moment the window is mapped until the page draws (any frame of more than one colour),
// every frame the window shows is the page's own background: never the theme's grey or the
// view's white. Frames are read as fast as the display gives them.
TEST_F(MainWindow, ShowsThePageBackgroundUntilThePageDraws) {
  e2e::ChildProcess app(app_binary(), {}, environment_);
  // Both waits share this deadline: if the window takes 10 s to appear, 50 s are left for the page
  // to draw.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::vector<e2e::X11Window> windows;
  while ((windows = e2e::x11_windows_of(app.pid())).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  ASSERT_FALSE(windows.empty()) << "the window never showed";
  // The first character is cut off and the rest read as hexadecimal, so a text such as #102030
  // would become 0x102030, a number that can be compared with the frame colours.
  const auto page_background =
      static_cast<std::uint32_t>(std::stoul(std::string(qm::shell::kPageBackgroundColor.substr(1)), nullptr, 16));
  std::set<std::uint32_t> plain_frames;
  std::set<std::uint32_t> colours;
  // Each pass reads one frame. An empty set counts as neither plain nor drawn and is read again, a
  // single colour is kept for the check below, and two or more end the loop. As plain_frames is a
  // set, a hundred equal frames leave one entry.
  while ((colours = e2e::window_colours(windows.front().id)).size() <= 1 &&
         std::chrono::steady_clock::now() < deadline) {
    if (colours.size() == 1) plain_frames.insert(*colours.begin());
  }
  ASSERT_GT(colours.size(), 1u) << "the page never drew";
  for (const std::uint32_t colour : plain_frames) EXPECT_EQ(colour, page_background) << std::hex << colour;
  e2e::ask_to_close(windows.front().id);
  EXPECT_EQ(app.wait_for_exit(30s), 0);
}

// Ctrl+W closes the window it is pressed in, and the app goes on while another is open; Ctrl+Q
// ends the app, every window with it.
TEST_F(MainWindow, CtrlWClosesTheWindowAndCtrlQEndsTheApp) {
  auto session = launch();
  // The driver started the app, so the test has no process id of its own. The temporary home in
  // the environment tells this instance from another one running the same binary.
  const auto pid = e2e::find_process(app_binary(), "LOCALAPPDATA=" + home_.path().string());
  ASSERT_TRUE(pid.has_value());
  const Json overlay = {{"label", "boss-tool-overlay-imperator-averzian-board-coach"},
                        {"url", "/?overlay=averzian-board"},
                        {"width", 320},
                        {"height", 360}};
  ASSERT_EQ(invoke(*session, "plugin:webview|create_webview_window", overlay), Json({{"value", nullptr}}));
  std::vector<e2e::X11Window> windows;
  // The condition stores each reading in windows, so after success the vector holds exactly the
  // two windows that the lookups below need.
  ASSERT_TRUE(e2e::wait_until([&] { return (windows = e2e::x11_windows_of(*pid)).size() == 2; }));
  const auto titled = [&](const std::string& title) {
    return std::find_if(windows.begin(), windows.end(), [&](const auto& window) { return window.title == title; });
  };
  const auto main = titled("Quillmarrow");
  ASSERT_NE(main, windows.end());
  // The ids are copied out because the next wait assigns a new list to windows, after which the
  // iterator main is no longer valid.
  const unsigned long main_id = main->id;
  const unsigned long overlay_id = (main == windows.begin() ? windows.back() : windows.front()).id;

  e2e::press_keys(main_id, {"Control_L", "w"});
  ASSERT_TRUE(e2e::wait_until([&] { return (windows = e2e::x11_windows_of(*pid)).size() == 1; }))
      << "Ctrl+W did not close the main window";
  // The count alone would also fit if the wrong window had closed, so the survivor's id is
  // compared.
  EXPECT_EQ(windows.front().id, overlay_id);

  e2e::press_keys(overlay_id, {"Control_L", "q"});
  EXPECT_TRUE(e2e::wait_until_ended(*pid, 30s)) << "Ctrl+Q did not end the app";
}

TEST_F(MainWindow, NewWindowLinksGoToTheSystemOpenerForWebAndMailOnly) {
  const auto opened = record_opened_links();
  auto session = launch();

  // The links sit at 10, 40 and 70 px from the top, above the page's own content, so each real
  // click lands on its link and not on something covering it.
  session->execute(R"(
    ["file:///etc/passwd", "https://example.com/guild?x=1", "mailto:officer@example.com"].forEach((href, i) => {
      const link = document.createElement("a");
      Object.assign(link, {href, target: "_blank", id: "link-" + i, textContent: "link " + i});
      Object.assign(link.style, {position: "fixed", top: 10 + 30 * i + "px", left: "10px", zIndex: 99});
      document.body.appendChild(link);
    });
  )");
  // The file link is clicked first, so its address has had at least as long to arrive as the two
  // the loop below waits for.
  for (const char* link : {"#link-0", "#link-1", "#link-2"}) session->click(link);
  std::string lines;
  for (auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(100ms)) {
    lines = test_support::read_file(opened);
    // Two lines are enough to stop early. Otherwise the loop ends after 20 s and the checks below
    // judge whatever was written.
    if (std::count(lines.begin(), lines.end(), '\n') >= 2) break;
  }
  EXPECT_NE(lines.find("https://example.com/guild?x=1\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("mailto:officer@example.com\n"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("file:"), std::string::npos) << lines;
  EXPECT_TRUE(session->url().starts_with("app://localhost/")) << session->url();
  EXPECT_EQ(invoke(*session, "plugin:window|get_all_windows"), Json({{"value", {"main"}}}));
}

// Only a link the player clicks reaches the system. Each navigation a script starts is followed by
// a real click on a link, and once that click's address has reached the opener, the script's
// (which came first) has not.
TEST_F(MainWindow, ScriptNavigationsNeverReachTheSystemOpener) {
  const auto opened = record_opened_links();
  auto session = launch();
  const std::pair<const char*, const char*> navigations[] = {
      {"location-href", "location.href = 'https://example.com/location-href';"},
      {"location-replace", "location.replace('https://example.com/location-replace');"},
      {"meta-refresh",
       "const meta = document.createElement('meta'); meta.httpEquiv = 'refresh';"
       "meta.content = '0; url=https://example.com/meta-refresh'; document.head.appendChild(meta);"},
      {"script-click",
       "const link = document.createElement('a'); link.href = 'https://example.com/script-click';"
       "link.target = '_blank'; document.body.appendChild(link); link.click();"},
      {"form-post",
       "const form = document.createElement('form'); form.method = 'post'; form.target = '_blank';"
       "form.action = 'https://example.com/form-post'; document.body.appendChild(form); form.submit();"},
      {"window-open", "window.open('https://example.com/window-open');"},
  };
  // The newline ties the match to the end of a line. For location-href, the line ending in
  // /clicked-after-location-href does not match, because the searched text needs the name directly
  // after the host's slash.
  const auto has_line = [&](const std::string& line) {
    return test_support::read_file(opened).find(line + "\n") != std::string::npos;
  };
  for (const auto& [name, script] : navigations) {
    SCOPED_TRACE(name);
    session->execute(script);
    // The file keeps the lines of earlier rounds, so each round needs its own address; a shared
    // one would be found at once from the second round on.
    const std::string clicked = std::string("https://example.com/clicked-after-") + name;
    session->execute(R"(
      const link = document.createElement("a");
      Object.assign(link, {href: arguments[0], target: "_blank", id: "clicked", textContent: "clicked"});
      Object.assign(link.style, {position: "fixed", top: "10px", left: "10px", zIndex: 99});
      document.getElementById("clicked")?.remove();
      document.body.appendChild(link);
    )",
                     Json::array({clicked}));
    // The script above removes the previous link before adding the new one, so this id matches a
    // single element and the click goes to this round's address.
    session->click("#clicked");
    ASSERT_TRUE(e2e::wait_until([&] { return has_line(clicked); })) << test_support::read_file(opened);
    EXPECT_FALSE(has_line(std::string("https://example.com/") + name)) << test_support::read_file(opened);
    EXPECT_TRUE(session->url().starts_with("app://localhost/")) << session->url();
  }
}

TEST_F(MainWindow, PageStorageSurvivesARestart) {
  {
    // The inner block ends the first session before the second starts. Both use the same driver
    // and home, so the value has to come from what the first run stored there.
    auto session = launch();
    session->execute("localStorage.setItem('qmw.e2e', 'kept');");
  }
  auto session = launch();
  EXPECT_EQ(session->execute("return localStorage.getItem('qmw.e2e');"), "kept");
}

// This is a plain TEST without the fixture, whose SetUp would skip it on a machine with no
// display, the very state it needs.
TEST(Startup, WithoutADisplayExitsWith101AndOneLine) {
  test_support::TempDir home;
  const auto errors = home.path() / "stderr.txt";
  // Both display variables are blanked, because a session that offers Wayland as well as X11 could
  // otherwise still give the app a display.
  e2e::ChildProcess app(app_binary(), {},
                        {{"DISPLAY", ""},
                         {"WAYLAND_DISPLAY", ""},
                         {"HOME", home.path().string()},
                         {"LOCALAPPDATA", home.path().string()}},
                        errors);
  EXPECT_EQ(app.wait_for_exit(30s), 101);
  const std::string text = test_support::read_file(errors);
  EXPECT_TRUE(text.starts_with("failed to run Quillmarrow")) << text;
  // Exactly one newline is allowed, so an extra warning printed before or after the message fails
  // the test too.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
