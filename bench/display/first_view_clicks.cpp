/*
 * Runs the clicking on a thread of its own, which the constructor starts and which opens its own X
 * connection. The thread alternates between reading the screen and clicking on a fixed schedule
 * until something is drawn, the destructor sets stop_, or the time limit passes. It alone writes
 * made_, and wait() joins it before reading that.
 */
#include "display/first_view_clicks.hpp"

namespace bench {

namespace {

using namespace std::chrono_literals;

constexpr auto kClickEvery = 20ms;
// Between the press and the release: a quick click.
constexpr auto kButtonHeld = 10ms;
// How often the screen is read while no click is due.
constexpr auto kLookEvery = 1ms;
constexpr auto kGiveUpAfter = 60s;

void click(XScreen& screen) {
  screen.press();
  std::this_thread::sleep_for(kButtonHeld);
  screen.release();
}

}  // namespace

FirstViewClicks::FirstViewClicks(const ScreenRect& control)
    : thread_([this, control] { click_until_drawn(control); }) {}

FirstViewClicks::~FirstViewClicks() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

FirstViewClicks::Made FirstViewClicks::wait() {
  if (thread_.joinable()) thread_.join();
  return made_;
}

void FirstViewClicks::click_until_drawn(const ScreenRect& control) {
  XScreen screen;
  screen.move_pointer(control.x + control.width / 2, control.y + control.height / 2);
  const auto give_up = Clock::now() + kGiveUpAfter;
  for (auto next_click = Clock::now(); !stop_ && Clock::now() < give_up;) {
    if (screen.shows_drawing(control)) {
      made_.first_view_seen = Clock::now();
      made_.last_click_pressed = Clock::now();
      click(screen);
      break;
    }
    if (Clock::now() >= next_click) {
      click(screen);
      // Counted from the planned time, not from now, so the 10 ms spent in click() do not stretch
      // the 20 ms rhythm.
      next_click += kClickEvery;
    } else {
      std::this_thread::sleep_for(kLookEvery);
    }
  }
}

}  // namespace bench
