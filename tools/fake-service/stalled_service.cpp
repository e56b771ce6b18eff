/*
 * Accepts loopback connections and sends nothing on them. One thread polls the listener and a wake
 * pipe; it counts each connection and holds it open until release closes it. The mutex guards the
 * count, the list and the released flag between that thread and the callers.
 */
#include "fake-service/stalled_service.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace fake_service {

StalledService::StalledService() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still zero at bind, so the system picks a free one, and getsockname writes it back
  // into address.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 64) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0) {
    throw std::runtime_error("stalled service: cannot listen on a loopback port");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { accept_loop(); });
}

// The byte in the pipe ends the poll, and the join comes before the closes so the thread never
// polls a closed descriptor.
StalledService::~StalledService() {
  release();
  (void)::write(wake_[1], "x", 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string StalledService::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

int StalledService::accepted() const {
  std::lock_guard lock(mutex_);
  return accepted_;
}

bool StalledService::wait_for_connections(int count, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return accepted_more_.wait_for(lock, limit, [&] { return accepted_ >= count; });
}

void StalledService::release() {
  std::lock_guard lock(mutex_);
  // Stays set, so the loop closes later connections as soon as it has counted them.
  released_ = true;
  for (const int connection : held_) ::close(connection);
  held_.clear();
}

void StalledService::accept_loop() {
  for (;;) {
    pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A poll cut short, by a signal for instance, is simply tried again.
    if (::poll(watched, 2, -1) < 0) continue;
    if (watched[1].revents) return;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(mutex_);
    ++accepted_;
    accepted_more_.notify_all();
    if (released_) {
      ::close(connection);
    } else {
      held_.push_back(connection);
    }
  }
}

}  // namespace fake_service
