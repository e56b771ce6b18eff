#pragma once
// The app as a screen reader hears it: a client of the desktop's accessibility bus (AT-SPI) that
// runs beside the app and notes what a screen reader would be told (focus moving, content added
// to the page, the app's own announcements), and reads the page's landmarks and buttons on demand.
#include "e2e/support/child_process.hpp"
#include "support/temp_dir.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// One thing a screen reader was told, by the object it came from.
struct Heard {
  std::string type;  // the AT-SPI event: "object:state-changed:focused", "object:children-changed:add", …
  std::string role;  // "push button", "status bar", …
  std::string name;
  std::string live;  // the politeness of the live region it came from ("polite"), empty outside one
  std::string text;  // what it added or announced
};

// The page as a screen reader lists it.
struct PageReading {
  std::string application;                                     // the name the desktop's list of apps reads
  std::vector<std::pair<std::string, std::string>> landmarks;  // each landmark's kind and name
  std::vector<std::string> buttons;                            // the names of the buttons on show
};

class ScreenReader {
 public:
  // Listens to the app whose environment holds `environment_entry` ("NAME=value"). Returns once the
  // bus knows the listener, so an app started afterwards tells it everything from its start.
  explicit ScreenReader(const std::string& environment_entry);

  // Everything heard so far, in order.
  std::vector<Heard> heard() const;
  // Waits until the listener has caught up with what the app told it, and returns how many things
  // it heard: the moment to wait from for what an action makes the app say.
  std::size_t mark() const;
  // Waits until something heard after the first `from` things matches; nothing when it never does.
  std::optional<Heard> wait_for(std::size_t from, const std::function<bool(const Heard&)>& matches,
                                std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  // Waits for the first move of focus after the first `from` things heard.
  std::optional<Heard> next_focus(std::size_t from) const;

  PageReading read_page() const;

 private:
  std::string entry_;
  test_support::TempDir folder_;
  std::unique_ptr<ChildProcess> listener_;
};

// For a failure's message: what was heard from `from` on, one thing a line.
std::string heard_since(const ScreenReader& reader, std::size_t from);

}  // namespace e2e
