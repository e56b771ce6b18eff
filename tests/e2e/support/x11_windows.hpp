#pragma once
// A process's top-level windows as the X server holds them: what the desktop matches with a menu
// entry (the window class), the icon it shows for them, and which of them is on top and holds the
// input focus (the test display runs no window manager: a client raises and focuses itself).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display, whose header's macros stay out of the tests

namespace e2e {

struct X11Window {
  unsigned long id = 0;
  std::string title;
  std::string instance;          // WM_CLASS, first part
  std::string window_class;      // WM_CLASS, second part: what a desktop entry's StartupWMClass names
  unsigned long icon_width = 0;  // of the first image of _NET_WM_ICON; 0 without one
  unsigned long icon_height = 0;
};

// The shown top-level windows whose _NET_WM_PID is `pid`, on the display DISPLAY names.
std::vector<X11Window> x11_windows_of(int pid);

// The shown top-level window highest in the stacking order, and the window holding the input focus.
unsigned long topmost_window();
unsigned long focused_window();

// Asks the window's client to close it, as a window manager's close button does.
void ask_to_close(unsigned long window);

// The colours (0xRRGGBB) the window shows now, every fourth pixel each way; none when it cannot be
// read (it went, or is not mapped yet).
std::set<std::uint32_t> window_colours(unsigned long window);

// Gives the window the input focus, as a window manager would, and presses the keys named by
// their keysyms ("Control_L", "q") through the X server, each held until the last is pressed.
void press_keys(unsigned long window, const std::vector<std::string>& keysyms);

// A plain window of the test's own laid over every other, holding the input focus, until it ends.
class CoveringWindow {
 public:
  CoveringWindow();
  ~CoveringWindow();
  CoveringWindow(const CoveringWindow&) = delete;
  CoveringWindow& operator=(const CoveringWindow&) = delete;

  unsigned long id() const { return window_; }

 private:
  _XDisplay* display_;
  unsigned long window_;
};

}  // namespace e2e
