#include "platform/page_events.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using qm::platform::PageEvents;
using Clock = std::chrono::steady_clock;

// The events of one delivery script, as "<channel> <payload text>" in the order the script hands
// them over: its array holds channel and payload literals in turn (the payloads here escape only
// their quotes).
std::vector<std::string> events_of(const std::string& script) {
  std::vector<std::string> literals;
  for (std::size_t at = script.find('[') + 1; script[at] == '"';) {
    std::string text;
    for (++at; script[at] != '"'; ++at) text += script[at] == '\\' ? script[++at] : script[at];
    literals.push_back(std::move(text));
    at += script[at + 1] == ',' ? 2 : 1;
  }
  std::vector<std::string> events;
  for (std::size_t i = 0; i + 1 < literals.size(); i += 2) events.push_back(literals[i] + " " + literals[i + 1]);
  return events;
}

// Runs the loop until nothing is left to do for a while (the last batch may wait out a frame).
void run_loop_until_quiet() {
  auto quiet_since = Clock::now();
  while (Clock::now() - quiet_since < std::chrono::milliseconds(200)) {
    if (g_main_context_iteration(nullptr, FALSE)) quiet_since = Clock::now();
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class PageEventsOnTheLoop : public testing::Test {
 protected:
  // The test thread owns the default main context, as the GTK main thread does in the app.
  void SetUp() override { ASSERT_TRUE(g_main_context_acquire(g_main_context_default())); }
  void TearDown() override { g_main_context_release(g_main_context_default()); }

  struct Delivery {
    std::thread::id thread;
    Clock::time_point at;
    std::vector<std::string> events;
  };
  std::vector<Delivery> deliveries_;
  PageEvents events_{[this](const std::string& script) {
    deliveries_.push_back({std::this_thread::get_id(), Clock::now(), events_of(script)});
  }};

  std::vector<std::string> delivered() const {
    std::vector<std::string> all;
    for (const auto& delivery : deliveries_) all.insert(all.end(), delivery.events.begin(), delivery.events.end());
    return all;
  }
};

TEST_F(PageEventsOnTheLoop, EventsFromManyThreadsArriveOnTheMainThreadInEmitOrderInAFewBatches) {
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([this, t] {
      for (int n = 0; n < kEach; ++n)
        events_.emit(n % 2 ? "coach://activity" : "coach://finding",
                     "\"" + std::to_string(t) + "-" + std::to_string(n) + "\"");
    });
  }
  // An event emitted on the main thread itself, between the workers' ones.
  events_.emit("coach://finding", "{}");
  for (auto& sender : senders) sender.join();
  run_loop_until_quiet();

  const std::vector<std::string> all = delivered();
  ASSERT_EQ(all.size(), static_cast<size_t>(kThreads * kEach + 1));
  // Each sender's events keep their order, across both channels.
  std::map<int, int> next;
  for (const auto& event : all) {
    if (event == "coach://finding {}") continue;
    const auto quote = event.find('"');
    const int sender = std::stoi(event.substr(quote + 1));
    const int number = std::stoi(event.substr(event.find('-', quote) + 1));
    EXPECT_EQ(number, next[sender]++) << "out of order: " << event;
    EXPECT_EQ(event.starts_with("coach://activity"), number % 2 == 1) << event;
  }
  // Everything queued while the loop was busy goes in one script, with the main thread's own
  // event perhaps alone before it.
  EXPECT_LE(deliveries_.size(), 2u);
  for (const auto& delivery : deliveries_) EXPECT_EQ(delivery.thread, std::this_thread::get_id());
}

TEST_F(PageEventsOnTheLoop, ABatchCarriesAMegabyteOfPayloadAtMostAndBatchesComeAFrameApart) {
  // The first event goes at once; the rest wait a frame, then go as the cap allows: a payload
  // larger than the cap alone, and what is left in the next batch, in order.
  const std::string big(700 * 1024, 'x');
  const std::string larger_than_the_cap(PageEvents::kBatchBytes + 1, 'y');
  events_.emit("coach://finding", "\"first\"");
  ASSERT_EQ(deliveries_.size(), 1u) << "an event on a quiet line waits";
  events_.emit("coach://finding", "\"" + big + "\"");
  events_.emit("coach://activity", "\"" + big + "\"");
  events_.emit("coach://finding", "\"" + larger_than_the_cap + "\"");
  events_.emit("coach://activity", "\"last\"");
  run_loop_until_quiet();

  std::vector<std::vector<std::string>> batches;
  for (const auto& delivery : deliveries_) batches.push_back(delivery.events);
  const std::vector<std::vector<std::string>> expected = {
      {"coach://finding \"first\""},        {"coach://finding \"" + big + "\""},
      {"coach://activity \"" + big + "\""}, {"coach://finding \"" + larger_than_the_cap + "\""},
      {"coach://activity \"last\""},
  };
  EXPECT_TRUE(batches == expected) << "batches: " << batches.size();
  for (std::size_t i = 1; i < deliveries_.size(); ++i)
    EXPECT_GE(deliveries_[i].at - deliveries_[i - 1].at, PageEvents::kBatchInterval) << "batch " << i;
}

}  // namespace
