#include "platform/page_events.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using qm::platform::PageEvents;

// Delivery scripts carry the channel and the payload; the payload here is "<thread>-<n>".
std::pair<int, int> sender_and_number(const std::string& script) {
  const auto start = script.find("\\\"") + 2;
  const auto dash = script.find('-', start);
  return {std::stoi(script.substr(start, dash - start)), std::stoi(script.substr(dash + 1))};
}

TEST(PageEvents, EventsFromManyThreadsArriveOnTheMainThreadInEmitOrder) {
  const auto main_thread = std::this_thread::get_id();
  std::vector<std::string> delivered;
  bool off_main_thread = false;
  PageEvents events([&](const std::string& script) {
    off_main_thread |= std::this_thread::get_id() != main_thread;
    delivered.push_back(script);
  });
  // The test thread owns the default main context, as the GTK main thread does in the app.
  ASSERT_TRUE(g_main_context_acquire(g_main_context_default()));

  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&events, t] {
      for (int n = 0; n < kEach; ++n)
        events.emit("coach://activity", "\"" + std::to_string(t) + "-" + std::to_string(n) + "\"");
    });
  }
  // Events emitted on the main thread itself, between the workers' ones.
  events.emit("coach://finding", "{\"from\":\"main\"}");
  for (auto& sender : senders) sender.join();
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  g_main_context_release(g_main_context_default());

  EXPECT_FALSE(off_main_thread);
  ASSERT_EQ(delivered.size(), static_cast<size_t>(kThreads * kEach + 1));
  std::map<int, int> next;
  for (const auto& script : delivered) {
    if (script.find("coach://finding") != std::string::npos) continue;
    auto [sender, number] = sender_and_number(script);
    EXPECT_EQ(number, next[sender]++) << "out of order: " << script;
  }
}

}  // namespace
