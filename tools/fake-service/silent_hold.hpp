#pragma once
// A host that stops sending half-way: a body provider waits here, sending nothing and keeping the
// connection open, until the routes that made the hold release it (as they go) or a minute has
// passed; then the connection drops.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace fake_service {

class SilentHold {
 public:
  // Waits as said above; false, which drops the connection.
  bool hold();
  // Ends every hold, now and from now on.
  void release();

 private:
  std::mutex mutex_;
  std::condition_variable released_changed_;
  bool released_ = false;
};

}  // namespace fake_service
