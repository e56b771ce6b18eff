/*
 * Looks at and acts on windows straight through the X server, without going through the app's own
 * code. Each free function opens its own display connection and closes it on return, so window
 * ids, not connections, are what callers carry from one call to the next. CoveringWindow instead
 * keeps its connection for its whole life, since its window would go with it. The first
 * open_display() call installs an error handler for the whole process, which lets queries about
 * vanished windows fail quietly.
 */
#include "e2e/support/x11_windows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace e2e {
namespace {

// The first `count` 32-bit values of a CARDINAL property (Xlib hands them over as longs).
std::vector<unsigned long> cardinals(Display* display, Window window, const char* name, long count) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, name, False);
  std::vector<unsigned long> values;
  // A property that is missing or of another type also gives Success, but no items, so the result
  // is empty. Format 32 is checked because the data is read as longs below.
  if (XGetWindowProperty(display, window, property, 0, count, False, XA_CARDINAL, &type, &format, &items, &remaining,
                         &data) == Success &&
      data && format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + items);
  }
  if (data) XFree(data);
  return values;
}

using OpenDisplay = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

XErrorHandler default_error_handler = nullptr;

// Another process's window may go between two requests about it (a closing app's): the request
// then fails with BadWindow and is taken as "no such window", where Xlib's own handler would end
// the test.
int ignore_vanished_windows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return default_error_handler ? default_error_handler(display, error) : 0;
}

OpenDisplay open_display() {
  static std::once_flag handler_set;
  // Done once, because XSetErrorHandler returns the handler it replaces: a second call would save
  // ignore_vanished_windows as its own fallback, and an error other than BadWindow would then
  // recurse without end.
  std::call_once(handler_set, [] { default_error_handler = XSetErrorHandler(ignore_vanished_windows); });
  OpenDisplay display(XOpenDisplay(nullptr), &XCloseDisplay);
  if (!display) throw std::runtime_error("cannot open the X display");
  return display;
}

bool shown(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The top-level windows, bottom of the stacking order first.
std::vector<Window> top_level_windows(Display* display) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> windows;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    windows.assign(children, children + count);
  if (children) XFree(children);
  return windows;
}

}  // namespace

std::vector<X11Window> x11_windows_of(int pid) {
  const OpenDisplay display = open_display();
  std::vector<X11Window> found;
  // These are the root's direct children, which suits a display without a window manager; one that
  // reparents would put its own frames here.
  for (const Window id : top_level_windows(display.get())) {
    const auto owner = cardinals(display.get(), id, "_NET_WM_PID", 1);
    if (owner.empty() || owner[0] != static_cast<unsigned long>(pid)) continue;
    // GTK's hidden group leader carries the process's id too; only shown windows count.
    if (!shown(display.get(), id)) continue;
    X11Window window;
    window.id = id;
    if (char* title = nullptr; XFetchName(display.get(), id, &title) && title) {
      window.title = title;
      XFree(title);
    }
    XClassHint hint{};
    // Xlib allocates both strings for the caller, so they are copied first and then freed.
    if (XGetClassHint(display.get(), id, &hint)) {
      window.instance = hint.res_name ? hint.res_name : "";
      window.window_class = hint.res_class ? hint.res_class : "";
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    // The property starts with the first icon's width and height, followed by its pixels. Asking
    // for two values leaves the pixels on the server; a 48 by 48 icon gives 48 and 48.
    if (const auto icon = cardinals(display.get(), id, "_NET_WM_ICON", 2); icon.size() == 2) {
      window.icon_width = icon[0];
      window.icon_height = icon[1];
    }
    found.push_back(window);
  }
  return found;
}

unsigned long topmost_window() {
  const OpenDisplay display = open_display();
  const std::vector<Window> windows = top_level_windows(display.get());
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (shown(display.get(), *it)) return *it;
  return 0;
}

unsigned long focused_window() {
  const OpenDisplay display = open_display();
  Window focus = 0;
  int revert = 0;
  // The answer can also be None or PointerRoot, which are small constants and not windows, or a
  // child of a top-level window.
  XGetInputFocus(display.get(), &focus, &revert);
  return focus;
}

void ask_to_close(unsigned long window) {
  const OpenDisplay display = open_display();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window.
  // This is a request: the app may take its time or decline, so the window can still be there on
  // return.
  XSendEvent(display.get(), window, False, NoEventMask, &event);
  XSync(display.get(), False);
}

std::set<std::uint32_t> window_colours(unsigned long window) {
  const OpenDisplay display = open_display();
  XWindowAttributes attributes{};
  std::set<std::uint32_t> colours;
  // XGetImage on a window that is not viewable raises BadMatch, which the handler passes on to
  // Xlib's default one, and that ends the process.
  if (!XGetWindowAttributes(display.get(), window, &attributes) || attributes.map_state != IsViewable) return colours;
  XImage* image = XGetImage(display.get(), window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return colours;
  // Every fourth pixel in both directions is sampled, one in sixteen: 800 by 600 gives 200 times
  // 150, or 30000 reads. Details narrower than 4 pixels can be missed.
  for (int y = 0; y < attributes.height; y += 4) {
    for (int x = 0; x < attributes.width; x += 4) colours.insert(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
  }
  XDestroyImage(image);
  return colours;
}

void press_keys(unsigned long window, const std::vector<std::string>& keysyms) {
  const OpenDisplay display = open_display();
  XSetInputFocus(display.get(), window, RevertToParent, CurrentTime);
  std::vector<KeyCode> codes;
  for (const std::string& name : keysyms) {
    // An unknown name becomes NoSymbol and then code 0. The codes are looked up before the first
    // press, so a throw leaves no key held down.
    const KeyCode code = XKeysymToKeycode(display.get(), XStringToKeysym(name.c_str()));
    if (code == 0) throw std::runtime_error("no key for " + name);
    codes.push_back(code);
  }
  // Keys go down in order and up in reverse, which makes a chord: Control_L, a gives Control down,
  // a down, a up, Control up.
  for (const KeyCode code : codes) XTestFakeKeyEvent(display.get(), code, True, CurrentTime);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(display.get(), *it, False, CurrentTime);
  XSync(display.get(), False);
}

CoveringWindow::CoveringWindow() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the X display");
  const int screen = DefaultScreen(display_);
  window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0,
                                static_cast<unsigned>(DisplayWidth(display_, screen)),
                                static_cast<unsigned>(DisplayHeight(display_, screen)), 0, 0, 0);
  XMapRaised(display_, window_);
  // Mapped once the server has seen the request: without a window manager nothing stands between.
  XSync(display_, False);
  // X refuses focus to a window that is not viewable, so this follows the mapping. The sync after
  // it lets a query on another connection see the new focus.
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  XSync(display_, False);
}

CoveringWindow::~CoveringWindow() {
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

}  // namespace e2e
