#pragma once
// The X display a benchmark runs on, used the way a player uses it: the pointer moved and its
// button pressed through the server's test extension, so the events reach the window as a mouse's
// do, and what the screen shows read back from the server.
#include <string>

struct _XDisplay;

namespace bench {

// A rectangle of the screen, in pixels from its top left corner.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class XScreen {
 public:
  // Opens a connection of its own to $DISPLAY; throws when there is none or it lacks the extension.
  XScreen();
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  void move_pointer(int x, int y);
  // The first button, down or up; the server has the event once this returns.
  void press();
  void release();
  // Whether anything is drawn in the rectangle: some pixel of it differs from its first.
  bool shows_drawing(const ScreenRect& rect);

 private:
  _XDisplay* display_;
};

}  // namespace bench
