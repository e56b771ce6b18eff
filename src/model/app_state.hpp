#pragma once
// The one shared session record, and the two flags of this run beside it.
#include "model/auth_viewer.hpp"
#include "model/manifest_document.hpp"
#include "model/package_status.hpp"
#include "model/toolkit_snapshot.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm {

// What this run of the app knows about the session; nothing of it is persisted.
struct SessionState {
  // The viewer the web service last answered with; none before its first answer.
  std::optional<AuthViewer> viewer;
  // The server data of this session and when it was last checked (RFC 3339).
  std::optional<ToolkitSnapshot> toolkit;
  std::optional<std::string> toolkit_synced_at;
  // The current package catalogue.
  std::optional<ManifestDocument> manifest;
  // The package statuses of the last scan.
  std::vector<PackageStatus> statuses;
  // The game's _retail_ folder the last scan used.
  std::optional<std::string> last_retail_path;
};

// A lock around the session. Accesses copy or replace values and return; none does file,
// network or dialog work while holding it, and none takes it twice.
class AppState {
 public:
  // Runs `access` on the session under the lock and returns its result. A fault that escapes
  // `access` leaves the lock poisoned: every later access fails with "session lock poisoned".
  template <class Access>
  decltype(auto) with_session(Access&& access) {
    std::lock_guard lock(mutex_);
    if (poisoned_) throw std::runtime_error("session lock poisoned");
    try {
      return access(session_);
    } catch (...) {
      poisoned_ = true;
      throw;
    }
  }

  // Outside the lock: flags that one command raises while another command or a job watches them.
  // Cleared when a sign-in starts, set by auth_cancel_sign_in, polled by the sign-in wait.
  std::atomic<bool> sign_in_cancel_flag{false};
  // Raised to end the running coach event streams; each stream remembers the value it started with.
  std::atomic<std::uint64_t> coach_stream_generation{0};

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  SessionState session_;
};

}  // namespace qm
