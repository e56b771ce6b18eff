#pragma once
// Waiting for the browser to come back to the sign-in listener with its one-time code.
#include "auth/callback_address.hpp"
#include "auth/loopback_listener.hpp"

#include <atomic>
#include <chrono>
#include <string>

namespace qm::auth {

struct SignInLimits {
  std::chrono::milliseconds wait{60'000};
  std::chrono::milliseconds poll_interval{100};
  std::chrono::milliseconds connection_read{2'000};
  std::size_t read_bytes = 4096;
};

struct CallbackWait {
  enum class Outcome { code, failed, timed_out };
  Outcome outcome = Outcome::timed_out;
  std::string text;  // the code, or the failure text
};

// Polls the non-blocking listener until the browser's return to `address`, the cancel flag or the
// wait limit. Every connection gets one bounded read and is closed before the next one; a request
// that is not the return is answered 404 and the wait goes on.
CallbackWait await_auth_callback(LoopbackListener& listener, const CallbackAddress& address,
                                 const std::atomic<bool>& cancel_flag, const SignInLimits& limits = {});

}  // namespace qm::auth
