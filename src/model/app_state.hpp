#pragma once
// The one shared session record.
#include "model/auth_viewer.hpp"
#include "model/manifest_document.hpp"
#include "model/package_status.hpp"
#include "model/toolkit_snapshot.hpp"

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

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  SessionState session_;
};

}  // namespace qm
