/*
 * Turns the kernel's inotify stream into running counts per kind of event and file name. `watch`
 * must come before the events a test wants counted; `wait_for` then drains what is queued,
 * compares the count, and sleeps in `poll` until more arrives or the time is up. Counts are never
 * reset, and files of the same name in different watched folders share one.
 */
#include "e2e/support/file_events.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace e2e {

// Non-blocking, so that draining the queue ends with EAGAIN instead of hanging.
FileEvents::FileEvents() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("inotify is not available");
}

FileEvents::~FileEvents() { close(fd_); }

void FileEvents::watch(const std::filesystem::path& folder) {
  if (inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_NOWRITE | IN_MOVED_TO) < 0) {
    throw std::runtime_error("cannot watch " + folder.string());
  }
}

void FileEvents::take_waiting_events() {
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t length = read(fd_, buffer, sizeof buffer);
    if (length <= 0) return;  // EAGAIN: nothing more for now
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Records vary in length: a 16-byte header, then `len` bytes of null-padded name. With a
      // `len` of 16 the next record starts 32 bytes on.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // After lost events the counts would be too low and a wait could fail for no visible reason.
      if (event->mask & IN_Q_OVERFLOW) throw std::runtime_error("inotify dropped events");
      // An event without a name concerns the watched folder itself.
      if (event->len == 0) continue;
      const Kind kind = (event->mask & IN_MOVED_TO) ? Kind::renamed_in : Kind::read_closed;
      ++seen_[{kind, std::string(event->name)}];
    }
  }
}

bool FileEvents::wait_for(Kind kind, const std::string& name, int count, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    take_waiting_events();
    // `count` is a total since the start: after a wait for 1, the next event is awaited with 2.
    if (seen_[{kind, name}] >= count) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd_, POLLIN, 0};
    // Any event wakes this, not just the wanted one, so the loop counts again with the time that
    // is left. An interrupted call is simply repeated.
    if (poll(&ready, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
      throw std::runtime_error("poll on inotify failed");
    }
  }
}

}  // namespace e2e
