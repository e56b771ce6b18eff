#pragma once
// A Wayland desktop of a test's own: Weston with its headless back end, no X server, its socket in
// a runtime folder of its own. What it shows is read from its scene graph, which Weston's debug
// protocol hands to `weston-debug`.
#include "e2e/support/child_process.hpp"
#include "support/temp_dir.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// A top-level window as the compositor holds it.
struct WaylandWindow {
  int pid = 0;
  std::string title;
  std::string app_id;
};

class HeadlessWeston {
 public:
  // Whether this machine has Weston (scripts/setup installs it).
  static bool installed();
  // Starts the compositor and returns once it takes clients.
  HeadlessWeston();

  // What a program needs to run on this desktop alone: its socket and runtime folder, no X display.
  std::map<std::string, std::string> environment() const;
  // The top-level windows of process `pid`.
  std::vector<WaylandWindow> windows_of(int pid) const;
  // The compositor's own log, for a failure's message.
  std::string log() const;

 private:
  test_support::TempDir runtime_;
  std::unique_ptr<ChildProcess> compositor_;
};

}  // namespace e2e
