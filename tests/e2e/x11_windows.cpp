/*
 * Finds a process's shown top-level windows by asking the X server, and reads their title, class
 * and icon size. A call opens a display connection of its own and closes it on return, so no state
 * is shared between calls. It walks the direct children of the root window, drops those of other
 * processes or not on screen, and reads number-valued properties through one helper, where an
 * empty result means the property could not be used.
 */
#include "e2e/x11_windows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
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
  // XGetWindowProperty also returns Success for a property the window lacks, with format 0, so the
  // format must be checked before the data is read as longs.
  if (XGetWindowProperty(display, window, property, 0, count, False, XA_CARDINAL, &type, &format, &items, &remaining,
                         &data) == Success &&
      data && format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + items);
  }
  if (data) XFree(data);
  return values;
}

}  // namespace

std::vector<X11Window> x11_windows_of(int pid) {
  const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), &XCloseDisplay);
  if (!display) throw std::runtime_error("cannot open the X display");
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<X11Window> found;
  if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count)) return found;
  for (unsigned int i = 0; i < count; ++i) {
    const auto owner = cardinals(display.get(), children[i], "_NET_WM_PID", 1);
    // A window without the property gives an empty list, which must be ruled out before the first
    // element is read.
    if (owner.empty() || owner[0] != static_cast<unsigned long>(pid)) continue;
    // GTK's hidden group leader carries the process's id too; only shown windows count.
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display.get(), children[i], &attributes) || attributes.map_state != IsViewable) continue;
    X11Window window;
    if (char* title = nullptr; XFetchName(display.get(), children[i], &title) && title) {
      window.title = title;
      XFree(title);
    }
    XClassHint hint{};
    if (XGetClassHint(display.get(), children[i], &hint)) {
      window.instance = hint.res_name ? hint.res_name : "";
      window.window_class = hint.res_class ? hint.res_class : "";
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    // The property starts with width and height, ahead of the pixels, so two values suffice; with
    // fewer, both sizes stay 0.
    if (const auto icon = cardinals(display.get(), children[i], "_NET_WM_ICON", 2); icon.size() == 2) {
      window.icon_width = icon[0];
      window.icon_height = icon[1];
    }
    found.push_back(window);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace e2e
