/*
 * Builds a whole app shell for each test: a web context that serves one compressed page, the
 * commands, the windows and the bridge between them. A test opens a window, runs async scripts in
 * its page and waits by turning the GLib main loop on its own thread. Calls go from the page
 * through the bridge to the commands, and their outcome comes back as prefixed text such as "value
 * null". Setup follows the order in which the parts need each other, and teardown turns the loop
 * once more before the windows and the context go.
 */
#include "platform/display_fixture.hpp"

#include "app/application.hpp"
#include "platform/main_thread.hpp"
#include "platform/web_context.hpp"
#include "support/held_data_folder.hpp"

#include <brotli/encode.h>
#include <glib.h>

#include <chrono>

namespace platform_test {

using namespace qm::platform;
using namespace qm::shell;

namespace {

std::string brotli(const std::string& text) {
  // The buffer starts at the encoder's worst-case size. `size` goes in as that capacity and comes
  // out as the number of bytes written, to which the text is then cut.
  std::string out(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  size_t size = out.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const uint8_t*>(text.data()), &size, reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

// A JavaScript string literal of a text the tests choose (ASCII, no quotes of its own).
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Far beyond what a loaded machine needs; only a broken test reaches it.
constexpr auto kStuckTestLimit = std::chrono::minutes(3);
constexpr guint kWakeUpMs = 20;

}  // namespace

WebviewWindowOptions window_options(const std::string& label) {
  WebviewWindowOptions options;
  options.label = label;
  options.url = "app://localhost/index.html";
  options.width = 320;
  options.height = 240;
  return options;
}

void DisplayFixture::SetUp() {
  if (!std::getenv("DISPLAY") || !gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "needs a display";
  page_ = brotli("<!doctype html><title>Quillmarrow</title><div id=\"root\"></div>");
  files_ = {{"/index.html", page_}};
  env_.set("LOCALAPPDATA", (temp_.path() / "appdata").string());
  context_ = create_shared_web_context({temp_.path() / "webview", qm::shell::DecodedUiFiles(files_), false, {}});
  commands_ = make_commands();
  // The windows pass messages to the bridge, the bridge needs the shell, and the shell needs the
  // windows. The callback breaks this circle by looking up `bridge_` only when a page sends
  // something, and no window is open before SetUp ends.
  windows_ = std::make_unique<OpenWindows>(
      WebViewSetup{context_, false,
                   [this](ShellWindow& window, JSCValue* message, WebKitScriptMessageReply* reply) {
                     bridge_->receive(window, message, reply);
                   }},
      [this] { last_closed_ = true; });
  shell_ = std::make_unique<ShellCommands>(*windows_, opener_, events_);
  bridge_ = std::make_unique<PageBridge>(*commands_, *shell_);
}

void DisplayFixture::TearDown() {
  // Reverse order of building: the bridge was made from the commands and the shell, and the shell
  // from the windows, so each goes before what it uses.
  bridge_.reset();
  // Calls still held by the commands release their replies on the main thread; that happens
  // here, while WebKit is still up, and not in a later test after this one's context is gone.
  commands_.reset();
  // The flag is posted after the commands are gone, and waiting for it keeps the loop turning for
  // the releases they left behind.
  bool released = false;
  run_on_main_thread([&released] { released = true; });
  EXPECT_TRUE(spin_until([&] { return released; }));
  shell_.reset();
  windows_.reset();
  // Null when SetUp skipped the test, since TearDown runs then too.
  if (context_) g_object_unref(context_);
}

std::unique_ptr<qm::CommandSurface> DisplayFixture::make_commands() {
  return qm::make_command_surface(qm::AppServices{events_, opener_, credentials_, temp_.path(), [] {}, processes_},
                                  test_support::hold_data_folder());
}

// The condition is checked before the first turn, so one that already holds returns without
// handling an event.
bool DisplayFixture::spin_until(const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + kStuckTestLimit;
  // The iteration below blocks until some source is ready. This timer ends that wait at least
  // about every 20 ms, so a flag set by another thread and the time limit are both noticed in a
  // silent loop.
  const guint wake_up = g_timeout_add(
      kWakeUpMs, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool held = condition();
  while (!held && std::chrono::steady_clock::now() < limit) {
    g_main_context_iteration(nullptr, TRUE);
    held = condition();
  }
  g_source_remove(wake_up);
  return held;
}

// The body may await and must return what the caller wants to see. A throw or rejection does not
// fail the test here; it comes back as text that starts with "script failed: ".
std::string DisplayFixture::in_page(const std::string& label, const std::string& body) {
  struct Outcome {
    bool done = false;
    std::string text;
  } outcome;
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
          out->text = std::string("script failed: ") + error->message;
          g_error_free(error);
        }
        out->done = true;
      },
      &outcome);
  EXPECT_TRUE(spin_until([&] { return outcome.done; })) << body;
  return outcome.text;
}

// Every call uses the key "now" and replaces the promise kept there, so calls that overlap in one
// page need `start_invoke` with keys of their own.
std::string DisplayFixture::invoke(const std::string& label, const std::string& name, const std::string& args) {
  start_invoke(label, "now", name, args);
  return settled(label, "now");
}

// The promise stays in the page under its key, with both outcomes already turned into text: null
// becomes "value null", a rejection with the string x becomes "error x". Returning 'sent' instead
// of the promise lets `in_page` come back before the command answers. `args` is pasted in as
// JavaScript source, so {label: 'main'} works without quoted keys.
void DisplayFixture::start_invoke(const std::string& label, const std::string& key, const std::string& name,
                                  const std::string& args) {
  in_page(label, "window.calls = window.calls || {}; window.calls[" + quoted(key) + "] = window.quillmarrow.invoke(" +
                     quoted(name) + ", " + args +
                     ").then(v => 'value ' + JSON.stringify(v), e => (typeof e === 'string' ? 'error' : typeof e) + "
                     "' ' + e); return 'sent';");
}

std::string DisplayFixture::settled(const std::string& label, const std::string& key) {
  return in_page(label, "return await window.calls[" + quoted(key) + "];");
}

// The load handler keeps the address of this window's counter. It stays valid as further windows
// open, because a std::map does not move its entries.
void DisplayFixture::open_and_load(const WebviewWindowOptions& options) {
  ASSERT_FALSE(windows_->open(options));
  // The load has only been started: it finishes on a later turn of the loop.
  g_signal_connect(windows_->find(options.label)->view(), "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer count) {
                     if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(count);
                   }),
                   &loads_[options.label]);
  wait_for_load(options.label, 1);
}

int DisplayFixture::loads_finished(const std::string& label) const {
  const auto it = loads_.find(label);
  return it == loads_.end() ? 0 : it->second;
}

// `count` is the total since the window opened, not the number of further loads: after one reload,
// wait for 2. A load that finished before the wait began counts as well.
void DisplayFixture::wait_for_load(const std::string& label, int count) {
  ASSERT_TRUE(spin_until([&] { return loads_finished(label) >= count; })) << label;
  // The bridge is a document-start script, so a finished page has it.
  ASSERT_EQ(in_page(label, "return typeof window.quillmarrow;"), "object") << label;
}

}  // namespace platform_test
