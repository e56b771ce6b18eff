#pragma once
// How long a coach stream waits before it connects again. A second after a normal end or a
// failure; while the service keeps refusing the session (401, 403) the wait doubles from one
// second up to a minute, and the next answer it accepts brings it back to a second.
#include <chrono>

namespace qm::coach {

class ReconnectPause {
 public:
  static constexpr std::chrono::seconds kNormal{1};
  static constexpr std::chrono::seconds kLongestRefused{60};

  // The wait after a connection that ended with this status (0: no answer came).
  std::chrono::seconds after(int status);

 private:
  std::chrono::seconds refused_{0};
};

// The service turned the session away.
constexpr bool is_refusal(int status) { return status == 401 || status == 403; }

}  // namespace qm::coach
