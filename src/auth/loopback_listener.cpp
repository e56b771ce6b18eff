/*
 * Wraps the sockets behind the browser's return. The listener hands out connections, and each
 * object owns one descriptor that its destructor closes. Accepting returns at once, while reads
 * and writes on a connection block up to a time limit. open() must succeed before port() or
 * accept_pending() is of use.
 */
#include "auth/loopback_listener.hpp"

#include "common/os_error.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qm::auth {

namespace {

// A limit of zero would mean "wait forever" to the socket: keep at least one microsecond.
timeval as_timeval(std::chrono::microseconds limit) {
  const long long micros = std::max<long long>(limit.count(), 1);
  // The microsecond part must stay below one million: 2,500,000 becomes 2 s and 500,000 µs.
  return timeval{static_cast<time_t>(micros / 1'000'000), static_cast<suseconds_t>(micros % 1'000'000)};
}

MaybeFailure set_time_limit(int descriptor, int option, std::chrono::microseconds limit) {
  const timeval value = as_timeval(limit);
  if (setsockopt(descriptor, SOL_SOCKET, option, &value, sizeof value) != 0) return Failure{os_error_text(errno)};
  return std::nullopt;
}

}  // namespace

LoopbackConnection::~LoopbackConnection() {
  if (descriptor_ >= 0) close(descriptor_);
}

LoopbackConnection::LoopbackConnection(LoopbackConnection&& other) noexcept : descriptor_(other.descriptor_) {
  // Marks the source as empty; otherwise both destructors would close the same number, which may
  // by then belong to another file.
  other.descriptor_ = -1;
}

LoopbackConnection::Read LoopbackConnection::read_once(std::size_t max_bytes, std::chrono::microseconds limit) {
  Read result;
  if (auto error = set_time_limit(descriptor_, SO_RCVTIMEO, limit)) {
    result.error = std::move(error);
    return result;
  }
  result.bytes.resize(max_bytes);
  ssize_t received;
  do {
    received = recv(descriptor_, result.bytes.data(), max_bytes, 0);
  } while (received < 0 && errno == EINTR);
  if (received < 0) {
    // Saved at once, before another call can change errno.
    const int error = errno;
    result.bytes.clear();
    // A time-out shows up as one of these codes and is returned as empty bytes without an error,
    // just like a peer that closed, where recv gives 0.
    if (error != EAGAIN && error != EWOULDBLOCK && error != ETIMEDOUT) result.error = Failure{os_error_text(error)};
    return result;
  }
  result.bytes.resize(static_cast<std::size_t>(received));
  return result;
}

MaybeFailure LoopbackConnection::write_all(std::string_view bytes, std::chrono::microseconds limit) {
  QM_TRY(set_time_limit(descriptor_, SO_SNDTIMEO, limit));
  while (!bytes.empty()) {
    // send may take only part of the bytes, so the loop goes on with the rest. Without
    // MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE, which ends the process by
    // default.
    const ssize_t sent = send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return Failure{os_error_text(errno)};
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return std::nullopt;
}

LoopbackListener::~LoopbackListener() {
  if (descriptor_ >= 0) close(descriptor_);
}

MaybeFailure LoopbackListener::open() {
  descriptor_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (descriptor_ < 0) return Failure{os_error_text(errno)};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname below finds out which.
  address.sin_port = 0;
  // On failure the descriptor stays in descriptor_ and is closed by the destructor.
  if (bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(descriptor_, SOMAXCONN) != 0) {
    return Failure{os_error_text(errno)};
  }
  socklen_t length = sizeof address;
  if (getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return Failure{os_error_text(errno)};
  port_ = ntohs(address.sin_port);
  return std::nullopt;
}

LoopbackListener::Accepted LoopbackListener::accept_pending() {
  Accepted result;
  int connection;
  do {
    // SOCK_NONBLOCK is left out on purpose of the time limits: on Linux the new socket does not
    // inherit it from the listener, so reads wait for SO_RCVTIMEO instead of returning at once.
    connection = accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC);
  } while (connection < 0 && errno == EINTR);
  if (connection >= 0) {
    result.connection.emplace(connection);
  } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED) {
    // A peer that gave up before we accepted it is not a failure of the listener.
    result.error = Failure{os_error_text(errno)};
  }
  return result;
}

}  // namespace qm::auth
