#pragma once
// A service that has stopped answering: it accepts every connection on a free loopback port and
// then neither reads nor writes, until it is released or destroyed. What a hung web service looks
// like to the app.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake_service {

class StalledService {
 public:
  StalledService();   // listening once constructed
  ~StalledService();  // closes every connection it holds
  StalledService(const StalledService&) = delete;
  StalledService& operator=(const StalledService&) = delete;

  // "http://127.0.0.1:{port}"
  std::string base_url() const;
  // How many connections it has accepted so far.
  int accepted() const;
  // Until it has accepted `count` connections in all; false when that takes longer than `limit`.
  bool wait_for_connections(int count, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Closes the connections held and those still to come, so waiting requests fail at once.
  void release();

 private:
  void accept_loop();

  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};  // a pipe that ends the accept loop
  mutable std::mutex mutex_;
  std::condition_variable accepted_more_;
  int accepted_ = 0;
  bool released_ = false;
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace fake_service
