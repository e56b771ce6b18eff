#pragma once
// One top-level window with its web view: the page bridge's user script and message handler,
// the link rule, and the window operations the pages call.
#include "shell/shell_command_declarations.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace qm::platform {

class ShellWindow;

// A message of the page bridge, received on the main thread; the reply must be answered.
using PageMessageHandler = std::function<void(ShellWindow& window, JSCValue* message, WebKitScriptMessageReply* reply)>;

struct WebViewSetup {
  WebKitWebContext* context;
  bool automation;  // dev tools and the context menu on; the view may be handed to a WebDriver session
  PageMessageHandler on_message;
  // The desktop application every window belongs to (its id names the windows to the desktop);
  // none for windows a test opens.
  GtkApplication* application = nullptr;
};

class ShellWindow {
 public:
  // Builds the window and its view and loads the options' URL; shown when the options say so.
  ShellWindow(const shell::WebviewWindowOptions& options, const WebViewSetup& setup, bool controlled_by_automation);
  ~ShellWindow();
  ShellWindow(const ShellWindow&) = delete;
  ShellWindow& operator=(const ShellWindow&) = delete;

  const std::string& label() const { return label_; }
  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }
  // The page's address now (empty before the first load).
  std::string page_uri() const;
  // The unguessable key this window's bridge signs its calls with; only the top frame's bridge
  // holds it.
  const std::string& bridge_key() const { return bridge_key_; }

  void show();
  void focus();
  void close();
  void set_always_on_top(bool value);
  void set_skip_taskbar(bool value);
  void start_dragging();
  void start_resize_dragging(shell::ResizeEdge edge);

 private:
  struct PointerPress {
    guint button = 1;
    guint32 time = GDK_CURRENT_TIME;
  };
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer);
  static gboolean on_button_press(GtkWidget*, GdkEventButton*, gpointer);
  static gboolean on_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*, gpointer);
  void pointer_position(gint& x, gint& y) const;

  std::string label_;
  std::string bridge_key_;
  PageMessageHandler on_message_;
  WebKitUserContentManager* content_manager_ = nullptr;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  PointerPress last_press_;
};

}  // namespace qm::platform
