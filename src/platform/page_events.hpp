#pragma once
// Events pushed to the pages of every window, in the order they were emitted, from any thread.
// They reach the pages in batches, one script per batch and at most one batch a frame, so a flood
// of events costs the page a few calls a frame rather than one call each.
#include "common/event_sink.hpp"
#include "platform/page_bridge_script.hpp"

#include <chrono>
#include <cstddef>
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

  // The shortest time between two batches, and how much payload one batch carries at most (a
  // single larger event still goes, alone); what is left waits for the next batch.
  static constexpr std::chrono::milliseconds kBatchInterval{16};
  static constexpr std::size_t kBatchBytes = 1024 * 1024;

 private:
  // Shared with the scheduled deliveries, so one that runs late finds its queue.
  struct Queue {
    std::mutex lock;
    std::deque<PageEvent> events;  // in emit order
    bool delivery_scheduled = false;
    std::chrono::steady_clock::time_point last_delivery{};
    Broadcast broadcast;
  };
  // On the main thread: delivers a batch now, or once a frame has passed since the last one.
  static void schedule(const std::shared_ptr<Queue>& queue);
  static void deliver(const std::shared_ptr<Queue>& queue);
  std::shared_ptr<Queue> queue_;
};

}  // namespace qm::platform
