#pragma once
// A process's top-level windows as the X server holds them: what the desktop matches with a menu
// entry (the window class) and the icon it shows for them; and closing one as the user would.
#include <string>
#include <vector>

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

// Asks the window's client to close it, as a window manager's close button does.
void ask_to_close(unsigned long window);

}  // namespace e2e
