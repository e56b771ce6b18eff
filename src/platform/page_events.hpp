#pragma once
// Events pushed to the pages of every window, in the order they were emitted, from any thread.
#include "common/event_sink.hpp"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace qm::platform {

class PageEvents final : public EventSink {
 public:
  // Runs one delivery script in every page; called on the main thread only.
  using Broadcast = std::function<void(const std::string& script)>;
  explicit PageEvents(Broadcast broadcast);

  void emit(std::string_view channel, std::string payload_json) override;

 private:
  // Shared with the queued drains, so a drain that runs late finds its queue.
  struct Queue {
    std::mutex lock;
    std::deque<std::string> scripts;
    bool drain_scheduled = false;
    Broadcast broadcast;
  };
  static void drain(const std::shared_ptr<Queue>& queue);
  std::shared_ptr<Queue> queue_;
};

}  // namespace qm::platform
