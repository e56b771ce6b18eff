/*
 * Waits on a flag that stays set, so holds begun after the release return at once.
 */
#include "fake-service/silent_hold.hpp"

namespace fake_service {

bool SilentHold::hold() {
  std::unique_lock lock(mutex_);
  // The predicate absorbs spurious wake-ups.
  released_changed_.wait_for(lock, std::chrono::minutes(1), [this] { return released_; });
  return false;
}

void SilentHold::release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  released_changed_.notify_all();
}

}  // namespace fake_service
