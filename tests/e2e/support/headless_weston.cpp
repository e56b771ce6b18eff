/*
 * Runs a private Weston compositor and reports the windows that a given process shows on it. The
 * constructor starts Weston in a temporary runtime folder and returns once its socket accepts a
 * connection. Programs given `environment()` then connect to that socket, and `windows_of` reads
 * them back by running `weston-debug` and parsing its text. The compositor is declared after the
 * folder, so it is stopped before the folder object is destroyed.
 */
#include "e2e/support/headless_weston.hpp"

#include "e2e/support/app_window.hpp"
#include "support/installer_packages.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

constexpr const char* kWeston = "/usr/bin/weston";
constexpr const char* kSocket = "wayland-qm";

// A socket file can exist before anyone listens on it, so only a successful connection counts as
// ready.
bool accepts_clients(const std::filesystem::path& socket_path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte less than the array is copied, so the zeroed structure keeps its terminator.
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

bool HeadlessWeston::installed() { return ::access(kWeston, X_OK) == 0; }

HeadlessWeston::HeadlessWeston() {
  // Wayland wants its runtime folder to be the user's alone.
  ::chmod(runtime_.path().c_str(), 0700);
  std::map<std::string, std::string> environment = this->environment();
  // This variable names the socket that clients use, which Weston is only about to create. DISPLAY
  // stays in the map as an empty value, which `ChildProcess` takes as an order to unset it.
  environment.erase("WAYLAND_DISPLAY");
  // An idle time of 0 keeps the compositor from going idle, and `--debug` opens the protocol that
  // `weston-debug` needs in `windows_of`.
  compositor_ = std::make_unique<ChildProcess>(
      kWeston,
      std::vector<std::string>{"--backend=headless-backend.so", "--socket=" + std::string(kSocket), "--no-config",
                               "--idle-time=0", "--width=1600", "--height=1000", "--debug"},
      environment, runtime_.path() / "weston.log");
  if (!wait_until([&] { return accepts_clients(runtime_.path() / kSocket); }, std::chrono::seconds(30)))
    throw std::runtime_error("Weston did not start:\n" + log());
}

std::map<std::string, std::string> HeadlessWeston::environment() const {
  return {{"WAYLAND_DISPLAY", kSocket}, {"XDG_RUNTIME_DIR", runtime_.path().string()}, {"DISPLAY", ""}};
}

std::vector<WaylandWindow> HeadlessWeston::windows_of(int pid) const {
  // Each call takes a new snapshot, so a test that expects a window to appear has to poll.
  const test_support::ProgramRun scene =
      test_support::run_program({"/usr/bin/weston-debug", "scene-graph"}, environment());
  // "View 0 (role xdg_toplevel, PID 123, surface ID 13, top-level window 'Title' of app.id, 0x…):"
  static const std::regex view(R"(role xdg_toplevel, PID (\d+), surface ID \d+, top-level window '(.*)' of (\S*), 0x)");
  std::vector<WaylandWindow> windows;
  std::istringstream lines(scene.output);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    // The title is matched greedily up to the last "' of " that fits, so a title may contain
    // quotes. Lines for other roles or processes are skipped.
    if (!std::regex_search(line, match, view) || std::stoi(match[1]) != pid) continue;
    windows.push_back({pid, match[2], match[3]});
  }
  return windows;
}

std::string HeadlessWeston::log() const { return test_support::read_file(runtime_.path() / "weston.log"); }

}  // namespace e2e
