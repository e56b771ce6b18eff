#pragma once
// The short-lived TCP listener on 127.0.0.1 that the browser returns to after Discord.
#include "base/maybe_failure.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qm::auth {

// One accepted connection; closed when it goes out of scope.
class LoopbackConnection {
 public:
  explicit LoopbackConnection(int descriptor) : descriptor_(descriptor) {}
  ~LoopbackConnection();
  LoopbackConnection(LoopbackConnection&& other) noexcept;
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(LoopbackConnection&&) = delete;

  struct Read {
    std::string bytes;   // empty when nothing came before the limit or the peer closed
    MaybeFailure error;  // a socket failure other than a time-out
  };
  // One read of at most `max_bytes`, waiting at most `limit`.
  Read read_once(std::size_t max_bytes, std::chrono::microseconds limit);
  // Writes every byte, waiting at most `limit` for the peer to take them; the socket error's text on failure.
  MaybeFailure write_all(std::string_view bytes, std::chrono::microseconds limit);

 private:
  int descriptor_;
};

class LoopbackListener {
 public:
  LoopbackListener() = default;
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // Binds 127.0.0.1 on a port the system chooses, with non-blocking accepts; the socket error's text on failure.
  MaybeFailure open();
  int port() const { return port_; }

  struct Accepted {
    std::optional<LoopbackConnection> connection;  // none: no connection is pending
    MaybeFailure error;                            // an accept failure
  };
  Accepted accept_pending();

 private:
  int descriptor_ = -1;
  int port_ = 0;
};

}  // namespace qm::auth
