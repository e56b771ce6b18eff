#include "platform/shell_window.hpp"

#include "platform/app_identity.hpp"
#include "platform/desktop_instance.hpp"
#include "platform/desktop_opener.hpp"
#include "platform/page_bridge_script.hpp"
#include "shell/origin_rules.hpp"
#include "shell/page_background.hpp"

#include <cstdio>
#include <string>

namespace qm::platform {

namespace {

WebKitUserContentManager* bridge_content_manager(const std::string& label) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  const std::string source = page_bridge_script(label);
  const std::string app_pages = std::string(shell::kAppOrigin) + "/*";
  const char* allow_list[] = {app_pages.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandlerName.data(), nullptr);
  return manager;
}

// The pages draw flat panels with short CSS animations, no WebGL and no perspective: painting them
// without the GL compositor looks the same and spares the web process a GL context and a texture
// for every layer (about 110 MB where GL is rendered in software, GPU memory elsewhere, which the
// game beside us wants). The overlay's backdrop blur has only the page's own transparent pixels
// behind it, so it looks the same too.
// The clipboard access starts as the first page needs it: set when the page commits instead, it
// sends the page all the settings again as it starts, which holds back its first view.
WebKitSettings* view_settings(bool automation, bool clipboard) {
  return webkit_settings_new_with_settings(
      "enable-developer-extras", automation, "javascript-can-open-windows-automatically", FALSE,
      "enable-back-forward-navigation-gestures", FALSE, "hardware-acceleration-policy",
      WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, "javascript-can-access-clipboard", clipboard, nullptr);
}

// Pages of the app's own origin read the clipboard (Recruit Scout watches it for snapshots copied in
// the game); any other page that ever commits in the view gets no clipboard access.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const char* uri = webkit_web_view_get_uri(view);
  webkit_settings_set_javascript_can_access_clipboard(webkit_web_view_get_settings(view),
                                                      uri && shell::is_app_origin_uri(uri));
}

void make_transparent(GtkWindow* window, WebKitWebView* view) {
  GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window));
  if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(GTK_WIDGET(window), visual);
  gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
  const GdkRGBA clear{0, 0, 0, 0};
  webkit_web_view_set_background_color(view, &clear);
}

GdkRGBA page_background() {
  GdkRGBA rgba{};
  gdk_rgba_parse(&rgba, std::string(shell::kPageBackgroundColor).c_str());
  return rgba;
}

// The display fills a newly mapped window with its background before the app draws anything;
// GTK leaves that unset (black or what lay beneath). Only this call sets it.
void on_window_realized(GtkWidget* widget, gpointer) {
  const GdkRGBA rgba = page_background();
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_set_background_rgba(gtk_widget_get_window(widget), &rgba);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

// An opaque window and its view start in the page's own background: the theme's light grey and
// the view's white would otherwise show until the page's first frame.
void paint_page_background(GtkWindow* window, WebKitWebView* view) {
  const std::string colour(shell::kPageBackgroundColor);
  const GdkRGBA rgba = page_background();
  webkit_web_view_set_background_color(view, &rgba);
  g_signal_connect_after(window, "realize", G_CALLBACK(on_window_realized), nullptr);
  GtkCssProvider* provider = gtk_css_provider_new();
  const std::string css = "window { background-color: " + colour + "; }";
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// The key a press names on the first keyboard layout, as GTK's accelerators read it, so Ctrl+Q
// works the same on a Cyrillic or Greek layout.
guint first_layout_key(const GdkEventKey* event) {
  const guint key = gdk_keyval_to_lower(event->keyval);
  if (key < 0x100) return key;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  guint first = 0;
  if (!gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, GdkModifierType(0), 0, &first, nullptr,
                                           nullptr, nullptr))
    return key;
  return gdk_keyval_to_lower(first);
}

// The keys every GTK application's windows answer, taken before the page sees them: Ctrl+Q ends
// the app, Ctrl+W closes this window as its close button does.
gboolean on_window_key_press(GtkWidget* widget, GdkEventKey* event, gpointer) {
  if ((event->state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) return FALSE;
  switch (first_layout_key(event)) {
    case GDK_KEY_q:
      DesktopInstance::quit();
      return TRUE;
    case GDK_KEY_w:
      gtk_window_close(GTK_WINDOW(widget));
      return TRUE;
    default:
      return FALSE;
  }
}

GdkWindowEdge gdk_edge(shell::ResizeEdge edge) {
  switch (edge) {
    case shell::ResizeEdge::East:
      return GDK_WINDOW_EDGE_EAST;
    case shell::ResizeEdge::North:
      return GDK_WINDOW_EDGE_NORTH;
    case shell::ResizeEdge::NorthEast:
      return GDK_WINDOW_EDGE_NORTH_EAST;
    case shell::ResizeEdge::NorthWest:
      return GDK_WINDOW_EDGE_NORTH_WEST;
    case shell::ResizeEdge::South:
      return GDK_WINDOW_EDGE_SOUTH;
    case shell::ResizeEdge::SouthEast:
      return GDK_WINDOW_EDGE_SOUTH_EAST;
    case shell::ResizeEdge::SouthWest:
      return GDK_WINDOW_EDGE_SOUTH_WEST;
    case shell::ResizeEdge::West:
      return GDK_WINDOW_EDGE_WEST;
  }
  return GDK_WINDOW_EDGE_SOUTH_EAST;
}

}  // namespace

ShellWindow::ShellWindow(const shell::WebviewWindowOptions& options, const WebViewSetup& setup,
                         bool controlled_by_automation)
    : label_(options.label), on_message_(setup.on_message) {
  WebKitUserContentManager* manager = bridge_content_manager(label_);
  WebKitSettings* settings = view_settings(setup.automation, shell::is_app_origin_uri(options.url));
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", setup.context, "user-content-manager",
                                       manager, "settings", settings, "is-controlled-by-automation",
                                       controlled_by_automation, nullptr));
  g_object_unref(settings);
  const std::string message_signal = "script-message-with-reply-received::" + std::string(kBridgeHandlerName);
  g_signal_connect(manager, message_signal.c_str(), G_CALLBACK(on_message), this);
  content_manager_ = manager;

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  if (setup.application) gtk_window_set_application(window_, setup.application);
  name_by_application_id(window_);
  gtk_window_set_title(window_, options.title.value_or("Quillmarrow").c_str());
  gtk_window_set_default_size(window_, static_cast<gint>(options.width.value_or(800)),
                              static_cast<gint>(options.height.value_or(600)));
  if (options.min_width || options.min_height) {
    GdkGeometry geometry{};
    geometry.min_width = static_cast<gint>(options.min_width.value_or(1));
    geometry.min_height = static_cast<gint>(options.min_height.value_or(1));
    gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_resizable(window_, options.resizable);
  gtk_window_set_decorated(window_, options.decorations);
  gtk_window_set_keep_above(window_, options.always_on_top);
  set_skip_taskbar(options.skip_taskbar);
  gtk_window_set_focus_on_map(window_, options.focus);
  if (options.transparent) {
    make_transparent(window_, view_);
  } else {
    paint_page_background(window_, view_);
  }
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

  g_signal_connect(window_, "key-press-event", G_CALLBACK(on_window_key_press), nullptr);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(on_button_press), this);
  if (!setup.automation) g_signal_connect(view_, "context-menu", G_CALLBACK(+[] { return TRUE; }), nullptr);

  webkit_web_view_load_uri(view_, options.url.c_str());
  if (options.visible) {
    gtk_widget_show_all(GTK_WIDGET(window_));
    if (options.focus) gtk_window_present(window_);
  } else {
    gtk_widget_show(GTK_WIDGET(view_));
  }
}

// Runs while the window is being destroyed, before its view goes.
ShellWindow::~ShellWindow() {
  g_signal_handlers_disconnect_by_data(content_manager_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(content_manager_);
}

std::string ShellWindow::page_uri() const {
  const char* uri = webkit_web_view_get_uri(view_);
  return uri ? uri : "";
}

void ShellWindow::show() { gtk_widget_show_all(GTK_WIDGET(window_)); }

void ShellWindow::focus() { gtk_window_present(window_); }

void ShellWindow::close() { gtk_window_close(window_); }

void ShellWindow::set_always_on_top(bool value) { gtk_window_set_keep_above(window_, value); }

void ShellWindow::set_skip_taskbar(bool value) {
  gtk_window_set_skip_taskbar_hint(window_, value);
  gtk_window_set_skip_pager_hint(window_, value);
}

void ShellWindow::pointer_position(gint& x, gint& y) const {
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window_)));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer) {
    gdk_device_get_position(pointer, nullptr, &x, &y);
  } else {
    gtk_window_get_position(window_, &x, &y);
  }
}

// The page asks after its mouse-down handler ran: the press that started it is the last one the
// view saw, and the window manager takes over from the pointer where it is now.
void ShellWindow::start_dragging() {
  gint x = 0, y = 0;
  pointer_position(x, y);
  gtk_window_begin_move_drag(window_, static_cast<gint>(last_press_.button), x, y, last_press_.time);
}

void ShellWindow::start_resize_dragging(shell::ResizeEdge edge) {
  gint x = 0, y = 0;
  pointer_position(x, y);
  gtk_window_begin_resize_drag(window_, gdk_edge(edge), static_cast<gint>(last_press_.button), x, y, last_press_.time);
}

gboolean ShellWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                       gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* raw_uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string uri = raw_uri ? raw_uri : "";
  const auto verdict = shell::classify_navigation(uri);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && verdict == shell::NavigationVerdict::Stay) return FALSE;
  // New windows never open inside the app, and the page never leaves its own origin. A link
  // click goes to the system only with the primary button (or the keyboard) and neither Alt nor
  // the Super/Meta key held.
  const bool link_click = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  const guint button = webkit_navigation_action_get_mouse_button(action);
  const bool plain_click = button <= 1 && !(webkit_navigation_action_get_modifiers(action) &
                                            (GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK));
  if (verdict == shell::NavigationVerdict::OpenExternally && (!link_click || plain_click)) {
    // The page has no answer to show it in; the terminal at least says why the link did nothing.
    if (auto failure = launch_uri_with_system(uri))
      std::fprintf(stderr, "could not open %s: %s\n", uri.c_str(), failure->c_str());
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean ShellWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  if (event->type == GDK_BUTTON_PRESS) static_cast<ShellWindow*>(self)->last_press_ = {event->button, event->time};
  return FALSE;
}

gboolean ShellWindow::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                 gpointer self) {
  auto* window = static_cast<ShellWindow*>(self);
  window->on_message_(*window, message, reply);
  return TRUE;
}

}  // namespace qm::platform
