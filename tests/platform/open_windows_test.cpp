// Real windows and web views on the display: the per-window rule for shell commands, the
// overlay's window options, events into every page and the window bookkeeping.
#include "platform/display_fixture.hpp"

#include <thread>

namespace {

using namespace qm::platform;
using namespace qm::shell;
using platform_test::kOverlay;
using platform_test::window_options;

using OpenWindowsOnDisplay = platform_test::DisplayFixture;

// The calls come from real pages, so the sending window decides the answer. Settings is turned
// down even when its arguments name main, a window that holds the permission itself.
TEST_F(OpenWindowsOnDisplay, ShellCommandsAnswerOnlyInWindowsThatHoldThePermission) {
  open_and_load(window_options("main"));
  open_and_load(window_options("settings"));
  open_and_load(window_options(kOverlay));

  // Labels come in the order of opening; sorted by name, the overlay would be first.
  const std::string all = R"(value ["main","settings","boss-tool-overlay-imperator-averzian-board-coach"])";
  EXPECT_EQ(invoke("main", "plugin:window|get_all_windows"), all);
  EXPECT_EQ(invoke(kOverlay, "plugin:window|get_all_windows"), all);
  EXPECT_EQ(invoke("settings", "plugin:window|get_all_windows"),
            "error plugin:window|get_all_windows not allowed in window settings");
  EXPECT_EQ(invoke("settings", "plugin:window|close", "{label: 'main'}"),
            "error plugin:window|close not allowed in window settings");
  // The application's own commands are not limited to those windows.
  EXPECT_EQ(invoke("settings", "auth_cancel_sign_in"), "value null");
  // Main gets past the permission rule, so an unknown command and an unknown window label each
  // show their own error.
  EXPECT_EQ(invoke("main", "plugin:nothing|here"), "error command plugin:nothing|here not found");
  EXPECT_EQ(invoke("main", "plugin:window|show", "{label: 'gone'}"), "error window not found: gone");
  EXPECT_EQ(in_page("settings", "return window.quillmarrow.windowLabel;"), "settings");
}

TEST_F(OpenWindowsOnDisplay, OverlayWindowsAreUndecoratedTransparentAndOutOfTheTaskbar) {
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
  // A screen may offer no visual with an alpha channel, and then there is nothing to compare.
  if (rgba) {
    EXPECT_EQ(gtk_widget_get_visual(GTK_WIDGET(window)), rgba);
  }
  // The web view paints its own background, so it needs alpha 0 as well; an opaque one would cover
  // the transparent window behind it.
  GdkRGBA background{};
  webkit_web_view_get_background_color(windows_->find(kOverlay)->view(), &background);
  EXPECT_EQ(background.alpha, 0.0);

  // The hint was set when the window opened, so finding it cleared afterwards shows that the
  // page's call reached the GTK window.
  EXPECT_EQ(
      invoke(kOverlay, "plugin:window|set_skip_taskbar", "{label: '" + std::string(kOverlay) + "', value: false}"),
      "value null");
  EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(window));
}

TEST_F(OpenWindowsOnDisplay, EventsFromAWorkerReachThePageOfEveryWindow) {
  open_and_load(window_options("main"));
  open_and_load(window_options(kOverlay));
  // Each page waits on a promise that the first event settles.
  for (const char* label : {"main", kOverlay}) {
    // The listener is in place before anything is emitted, and the promise keeps the event until
    // the page is asked for it, so an early arrival is not lost.
    in_page(label,
            "window.received = new Promise(resolve => window.quillmarrow.listen('coach://activity', "
            "e => resolve(JSON.stringify(e)))); return 'listening';");
  }
  // The join blocks the main thread, so `emit` must return without waiting for the main loop to
  // turn; otherwise the two threads would wait for each other forever.
  std::thread([this] { events_.emit("coach://activity", R"({"model":"m","step":2})"); }).join();
  for (const char* label : {"main", kOverlay}) {
    EXPECT_EQ(in_page(label, "return await window.received;"),
              R"({"event":"coach://activity","payload":{"model":"m","step":2}})")
        << label;
  }
}

TEST_F(OpenWindowsOnDisplay, ClosingWindowsForgetsThemAndTheLastOneEndsTheLoop) {
  open_and_load(window_options("main"));
  open_and_load(window_options(kOverlay));
  EXPECT_EQ(invoke("main", "plugin:window|close", "{label: '" + std::string(kOverlay) + "'}"), "value null");
  // The answer to the close call may arrive before the window has left the list, so the test waits
  // for the list itself.
  ASSERT_TRUE(spin_until([&] { return windows_->labels() == std::vector<std::string>{"main"}; }));
  // One window is still open, so the callback for the last one must not have run yet.
  EXPECT_FALSE(last_closed_);
  // The page that closes its own window may be gone before the answer arrives.
  in_page("main", "window.quillmarrow.invoke('plugin:window|close', {label: 'main'}); return 'sent';");
  // The fixture's callback only sets this flag and does not quit anything, so the test can go on
  // turning the loop after the last window has closed.
  EXPECT_TRUE(spin_until([&] { return last_closed_; }));
  EXPECT_TRUE(windows_->labels().empty());
}

}  // namespace
