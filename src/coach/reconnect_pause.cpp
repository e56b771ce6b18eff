/*
 * Turns each connection's final status into the next wait, remembering the last refusal wait.
 */
#include "coach/reconnect_pause.hpp"

#include <algorithm>

namespace qm::coach {

std::chrono::seconds ReconnectPause::after(int status) {
  if (is_refusal(status)) {
    refused_ = refused_ == std::chrono::seconds{0} ? kNormal : std::min(refused_ * 2, kLongestRefused);
    return refused_;
  }
  // Status 0 or 500 leaves the memory alone: after waits of 1 and 2, a later 401 gives 4.
  if (status >= 200 && status <= 299) refused_ = std::chrono::seconds{0};
  return kNormal;
}

}  // namespace qm::coach
