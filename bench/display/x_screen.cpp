/*
 * Drives the pointer and reads pixels over one X connection, held from constructor to destructor.
 * Every input call ends in XSync, which sends the request and waits until the server has processed
 * it, so a press, a release and a later screen read take effect in the order they are called.
 */
#include "display/x_screen.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace bench {

XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the X display");
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
    // The destructor does not run when a constructor throws, so the connection is closed here.
    XCloseDisplay(display_);
    throw std::runtime_error("the X display has no XTEST extension");
  }
}

XScreen::~XScreen() { XCloseDisplay(display_); }

void XScreen::move_pointer(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XSync(display_, False);
}

void XScreen::press() {
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XSync(display_, False);
}

void XScreen::release() {
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

bool XScreen::shows_drawing(const ScreenRect& rect) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), rect.x, rect.y, static_cast<unsigned>(rect.width),
                            static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
  if (!image) return false;
  // A rectangle of one flat colour, whatever the colour, counts as not drawn. The scan stops at
  // the first pixel that differs.
  const unsigned long first = XGetPixel(image, 0, 0);
  bool drawn = false;
  for (int y = 0; y < rect.height && !drawn; ++y)
    for (int x = 0; x < rect.width && !drawn; ++x) drawn = XGetPixel(image, x, y) != first;
  XDestroyImage(image);
  return drawn;
}

}  // namespace bench
