#pragma once
// A player's clicks on a control of the window's first view, made with the real pointer: from the
// moment this is made, a click every 20 ms on the control's place, as an eager player clicks before
// the window has drawn it, until the screen shows something drawn there; then one click more, at
// once, and no more. That last one is pressed on the first view as soon as it is on screen: a click
// the window must answer.
#include "display/x_screen.hpp"
#include "support/timing.hpp"

#include <atomic>
#include <optional>
#include <thread>

namespace bench {

class FirstViewClicks {
 public:
  struct Made {
    // When the control's place first showed something drawn, and the click made then was pressed.
    std::optional<Clock::time_point> first_view_seen;
    std::optional<Clock::time_point> last_click_pressed;
  };

  explicit FirstViewClicks(const ScreenRect& control);
  // Stops clicking, if it has not stopped yet.
  ~FirstViewClicks();
  FirstViewClicks(const FirstViewClicks&) = delete;
  FirstViewClicks& operator=(const FirstViewClicks&) = delete;

  // Waits until the last click has been made (or the control has not shown in a minute); what was made.
  Made wait();

 private:
  void click_until_drawn(const ScreenRect& control);

  std::atomic<bool> stop_{false};
  Made made_;
  std::thread thread_;
};

}  // namespace bench
