/*
 * Events from any thread go into one locked queue, and the emit that finds no delivery pending
 * posts one to the main thread. There a batch goes out at once or after a timer for the rest of
 * the interval, and scheduling repeats until a batch empties the queue. The delivery_scheduled
 * flag joins both sides: while it is true, emit only appends.
 */
#include "platform/page_events.hpp"

#include "platform/main_thread.hpp"

#include <glib.h>

#include <vector>

namespace qm::platform {

PageEvents::PageEvents(Broadcast broadcast) : queue_(std::make_shared<Queue>()) {
  queue_->broadcast = std::move(broadcast);
}

void PageEvents::emit(std::string_view channel, std::string payload_json) {
  {
    std::lock_guard guard(queue_->lock);
    queue_->events.push_back({std::string(channel), std::move(payload_json)});
    if (queue_->delivery_scheduled) return;
    queue_->delivery_scheduled = true;
  }
  run_on_main_thread([queue = queue_] { schedule(queue); });
}

void PageEvents::schedule(const std::shared_ptr<Queue>& queue) {
  const auto since = std::chrono::steady_clock::now() - queue->last_delivery;
  if (since >= kBatchInterval) {
    deliver(queue);
    return;
  }
  // Rounded up, as the timer delivers without checking the interval again: after 10.4 ms, 5.6
  // remain and the timer gets 6, where 5 would be early.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(kBatchInterval - since);
  GSource* source = g_timeout_source_new(static_cast<guint>(wait.count()));
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        deliver(*static_cast<std::shared_ptr<Queue>*>(data));
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<Queue>(queue), [](gpointer data) { delete static_cast<std::shared_ptr<Queue>*>(data); });
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

// One queue and one delivery at a time keep the emit order, whichever threads the events came from
// and whichever channels they are on.
void PageEvents::deliver(const std::shared_ptr<Queue>& queue) {
  std::vector<PageEvent> batch;
  bool more = false;
  {
    std::lock_guard guard(queue->lock);
    std::size_t bytes = 0;
    // The first event goes in whatever its size, or one over the limit would block the queue for
    // good.
    while (!queue->events.empty() &&
           (batch.empty() || bytes + queue->events.front().payload_json.size() <= kBatchBytes)) {
      bytes += queue->events.front().payload_json.size();
      batch.push_back(std::move(queue->events.front()));
      queue->events.pop_front();
    }
    more = !queue->events.empty();
    // Set under the lock that saw the queue empty, so the next emit knows to post.
    queue->delivery_scheduled = more;
    queue->last_delivery = std::chrono::steady_clock::now();
  }
  if (!batch.empty()) queue->broadcast(page_events_script(batch));
  if (more) schedule(queue);
}

}  // namespace qm::platform
