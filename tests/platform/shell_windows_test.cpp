// Real windows and web views on the display: the bridge, the per-window rule for shell commands,
// events into every page and the window bookkeeping.
#include "lib/application.hpp"
#include "platform/desktop_opener.hpp"
#include "platform/page_bridge.hpp"
#include "platform/page_events.hpp"
#include "platform/proc_process_list.hpp"
#include "platform/web_context.hpp"
#include "support/memory_credential_store.hpp"
#include "support/temp_dir.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace qm::platform;
using namespace std::chrono_literals;

constexpr const char* kOverlay = "boss-tool-overlay-imperator-averzian-board-coach";

std::string brotli(const std::string& text) {
  std::string out(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  size_t size = out.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const uint8_t*>(text.data()), &size, reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

WebviewWindowOptions window_options(const std::string& label) {
  WebviewWindowOptions options;
  options.label = label;
  options.url = "app://localhost/index.html";
  options.width = 320;
  options.height = 240;
  return options;
}

// Wires the shell together as one unit: a page's message goes through the window's handler to
// PageBridge, which has the application's commands and the shell's own to pass it to, and events
// travel back through PageEvents into every open page. The tests drive the loop themselves through
// spin_until, so nothing on the main thread moves between those calls.
class ShellWindowsOnDisplay : public testing::Test {
protected:
  void SetUp() override {
    // A skip here still runs TearDown, which therefore has to cope with empty pointers and a null
    // context_.
    if (!std::getenv("DISPLAY") || !gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "needs a display";
    context_ = create_shared_web_context({temp_.path() / "webview", files_, false, {}});
    commands_ = qm::make_command_surface(qm::AppServices{events_, opener_, credentials_, temp_.path(), [] {}, processes_});
    windows_ = std::make_unique<ShellWindows>(
        WebViewSetup{context_, false,
                     [this](ShellWindow& window, JSCValue* message, WebKitScriptMessageReply* reply) {
                       // Looks bridge_ up when a message arrives, not when the lambda is made: the
                       // bridge needs shell_, which needs windows_, so it can only be built last.
                       bridge_->receive(window, message, reply);
                     }},
        [this] { last_closed_ = true; });
    shell_ = std::make_unique<ShellCommands>(*windows_, opener_, events_);
    bridge_ = std::make_unique<PageBridge>(*commands_, *shell_);
  }

  // Takes things down in the reverse order of SetUp, because the bridge holds references to shell_
  // and the shell to windows_. The context goes after the windows that were set up with it.
  void TearDown() override {
    bridge_.reset();
    shell_.reset();
    windows_.reset();
    if (context_) g_object_unref(context_);
  }

  // Iterates the loop until the condition holds or the time is up.
  static bool spin_until(const std::function<bool()>& condition, std::chrono::seconds timeout = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // FALSE keeps the iteration from blocking when the loop is idle; otherwise the deadline
      // would not be looked at until some event came in.
      g_main_context_iteration(nullptr, FALSE);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Runs an async function body in the window's page and returns its result as text.
  std::string in_page(const std::string& label, const std::string& body) {
    struct Outcome {
      bool done = false;
      std::string text;
    } outcome;
    // WebKit runs the body as an async function, so it may use await, and a returned promise is
    // settled before the callback fires. The callback itself runs inside the loop iterations of
    // spin_until below, which makes the call look synchronous to the tests.
    webkit_web_view_call_async_javascript_function(
        windows_->find(label)->view(), body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
          auto* out = static_cast<Outcome*>(data);
          GError* error = nullptr;
          JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
          if (value) {
            char* text = jsc_value_to_string(value);
            out->text = text;
            g_free(text);
            g_object_unref(value);
          } else {
            // A script that throws or rejects comes back as text too, so a caller that polls just
            // sees a string other than the one it waits for.
            out->text = std::string("script failed: ") + error->message;
            g_error_free(error);
          }
          out->done = true;
        },
        &outcome);
    EXPECT_TRUE(spin_until([&] { return outcome.done; })) << body;
    return outcome.text;
  }

  // Folds both outcomes into one string: a resolved call gives "value " and its JSON, a rejected
  // one "error " and its text. args is pasted in as script, not JSON, so {label: 'gone'} needs no
  // quotes around the key; showing that window from main gives "error window not found: gone".
  std::string invoke(const std::string& label, const std::string& name, const std::string& args = "{}") {
    return in_page(label, "return await window.quillmarrow.invoke('" + name + "', " + args +
                              ").then(v => 'value ' + JSON.stringify(v), e => 'error ' + e);");
  }

  void open_and_load(const WebviewWindowOptions& options) {
    ASSERT_FALSE(windows_->open(options));
    // The page loads after open returns, so this asks again until the bridge object exists; before
    // that, typeof gives "undefined". A failed ASSERT leaves only this helper, not the test that
    // called it.
    ASSERT_TRUE(spin_until([&] { return in_page(options.label, "return typeof window.quillmarrow;") == "object"; }));
  }

  test_support::TempDir temp_;
  const std::string page_ = brotli("<!doctype html><title>Quillmarrow</title><div id=\"root\"></div>");
  const std::vector<qm::EmbeddedFile> files_{{"/index.html", page_}};
  WebKitWebContext* context_ = nullptr;
  DesktopOpener opener_;
  test_support::MemoryCredentialStore credentials_;
  ProcProcessList processes_;
  // Events can be emitted while there are no windows, before SetUp has made them or after TearDown
  // has reset them, so the pointer is checked at each delivery.
  PageEvents events_{[this](const std::string& script) {
    if (windows_) windows_->run_in_every_page(script);
  }};
  std::unique_ptr<qm::CommandSurface> commands_;
  std::unique_ptr<ShellWindows> windows_;
  std::unique_ptr<ShellCommands> shell_;
  std::unique_ptr<PageBridge> bridge_;
  bool last_closed_ = false;
};

TEST_F(ShellWindowsOnDisplay, ShellCommandsAnswerOnlyInWindowsThatHoldThePermission) {
  open_and_load(window_options("main"));
  open_and_load(window_options("settings"));
  open_and_load(window_options(kOverlay));

  // The labels come in the order the windows were opened.
  const std::string all = R"(value ["main","settings","boss-tool-overlay-imperator-averzian-board-coach"])";
  EXPECT_EQ(invoke("main", "plugin:window|get_all_windows"), all);
  EXPECT_EQ(invoke(kOverlay, "plugin:window|get_all_windows"), all);
  EXPECT_EQ(invoke("settings", "plugin:window|get_all_windows"),
            "error plugin:window|get_all_windows not allowed in window settings");
  // What counts is the window that asks, not the one named in the arguments: main may call window
  // commands, yet settings cannot close it.
  EXPECT_EQ(invoke("settings", "plugin:window|close", "{label: 'main'}"),
            "error plugin:window|close not allowed in window settings");
  // The application's own commands are not limited to those windows.
  EXPECT_EQ(invoke("settings", "auth_cancel_sign_in"), "value null");
  EXPECT_EQ(invoke("main", "plugin:nothing|here"), "error command plugin:nothing|here not found");
  EXPECT_EQ(invoke("main", "plugin:window|show", "{label: 'gone'}"), "error window not found: gone");
  EXPECT_EQ(in_page("settings", "return window.quillmarrow.windowLabel;"), "settings");
}

TEST_F(ShellWindowsOnDisplay, OverlayWindowsAreUndecoratedTransparentAndOutOfTheTaskbar) {
  WebviewWindowOptions overlay = window_options(kOverlay);
  overlay.decorations = false;
  overlay.transparent = true;
  overlay.skip_taskbar = true;
  overlay.always_on_top = true;
  open_and_load(overlay);
  GtkWindow* window = windows_->find(kOverlay)->window();
  EXPECT_FALSE(gtk_window_get_decorated(window));
  EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(window));
  GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(window)));
  // Screens without an alpha visual return null here, and then there is no visual to compare with.
  if (rgba) {
    EXPECT_EQ(gtk_widget_get_visual(GTK_WIDGET(window)), rgba);
  }
  GdkRGBA background{};
  webkit_web_view_get_background_color(windows_->find(kOverlay)->view(), &background);
  // Zero alpha in the view's own background is needed as well as the window's visual; an opaque
  // view would cover whatever lies behind the overlay.
  EXPECT_EQ(background.alpha, 0.0);

  // The hint set at opening can be changed later from the page, here from true to false.
  EXPECT_EQ(invoke(kOverlay, "plugin:window|set_skip_taskbar", "{label: '" + std::string(kOverlay) + "', value: false}"),
            "value null");
  EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(window));
}

TEST_F(ShellWindowsOnDisplay, EventsFromAWorkerReachThePageOfEveryWindow) {
  open_and_load(window_options("main"));
  open_and_load(window_options(kOverlay));
  for (const char* label : {"main", kOverlay}) {
    in_page(label, "window.received = []; await window.quillmarrow.listen('coach://activity', "
                   "e => window.received.push(JSON.stringify(e))); return 'listening';");
  }
  // The worker has finished before the loop runs again, so the event has to wait for the main
  // thread; the spin_until below is what lets it reach the pages.
  std::thread([this] { events_.emit("coach://activity", R"({"model":"m","step":2})"); }).join();
  for (const char* label : {"main", kOverlay}) {
    // The length is a number in the page but arrives as text, hence the comparison with "1".
    EXPECT_TRUE(spin_until([&] { return in_page(label, "return window.received.length;") == "1"; })) << label;
    EXPECT_EQ(in_page(label, "return window.received[0];"),
              R"({"event":"coach://activity","payload":{"model":"m","step":2}})");
  }
}

TEST_F(ShellWindowsOnDisplay, ClosingWindowsForgetsThemAndTheLastOneEndsTheLoop) {
  open_and_load(window_options("main"));
  open_and_load(window_options(kOverlay));
  EXPECT_EQ(invoke("main", "plugin:window|close", "{label: '" + std::string(kOverlay) + "'}"), "value null");
  ASSERT_TRUE(spin_until([&] { return windows_->labels() == std::vector<std::string>{"main"}; }));
  // One of two windows is still open, so the callback given to ShellWindows must not have run yet.
  EXPECT_FALSE(last_closed_);
  // The page that closes its own window may be gone before the answer arrives.
  in_page("main", "window.quillmarrow.invoke('plugin:window|close', {label: 'main'}); return 'sent';");
  EXPECT_TRUE(spin_until([&] { return last_closed_; }));
  EXPECT_TRUE(windows_->labels().empty());
}

}  // namespace
