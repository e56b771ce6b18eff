#include "platform/page_events.hpp"

#include "platform/main_thread.hpp"
#include "platform/page_bridge_script.hpp"

namespace qm::platform {

PageEvents::PageEvents(Broadcast broadcast) : queue_(std::make_shared<Queue>()) {
  queue_->broadcast = std::move(broadcast);
}

void PageEvents::emit(std::string_view channel, std::string payload_json) {
  std::string script = page_event_script(channel, payload_json);
  {
    std::lock_guard guard(queue_->lock);
    queue_->scripts.push_back(std::move(script));
    if (queue_->drain_scheduled) return;
    queue_->drain_scheduled = true;
  }
  run_on_main_thread([queue = queue_] { drain(queue); });
}

// One queue and one drain at a time keep the emit order even when some events come from the
// main thread (delivered at once) and others from workers (delivered through the loop).
void PageEvents::drain(const std::shared_ptr<Queue>& queue) {
  for (;;) {
    std::string script;
    {
      std::lock_guard guard(queue->lock);
      if (queue->scripts.empty()) {
        queue->drain_scheduled = false;
        return;
      }
      script = std::move(queue->scripts.front());
      queue->scripts.pop_front();
    }
    queue->broadcast(script);
  }
}

}  // namespace qm::platform
