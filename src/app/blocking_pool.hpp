#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace qm {

// Runs blocking jobs without a limit on how many run at once: an idle thread takes the next job,
// and a new thread starts when none is idle. Idle threads end after a while. Sign-in waits and
// coach streams hold a thread for minutes, so a fixed-size pool could starve the other commands.
class BlockingPool {
 public:
  explicit BlockingPool(std::chrono::milliseconds idle_timeout = std::chrono::seconds(30));
  ~BlockingPool();  // waits for every running and queued job
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;

  void submit(std::function<void()> job);

 private:
  void worker();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::deque<std::function<void()>> queue_;
  std::size_t idle_ = 0;
  std::size_t threads_ = 0;
  bool stopping_ = false;
  std::chrono::milliseconds idle_timeout_;
};

}  // namespace qm
