#pragma once
// The fake web service with its coach endpoints on loopback, the app pointed at it, a credential
// store of the test's own, and the events the streams send to the page.
#include "common/event_sink.hpp"
#include "fake-service/coach_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "support/memory_credential_store.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace coach_tests {

struct PageEvent {
  std::string channel;
  std::string payload;
  friend bool operator==(const PageEvent&, const PageEvent&) = default;
};

class RecordingEvents final : public qm::EventSink {
 public:
  void emit(std::string_view channel, std::string payload_json) override {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(channel), std::move(payload_json)});
    changed_.notify_all();
  }
  // Until `count` events have arrived; false when that takes longer than a generous limit.
  bool wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return events_.size() >= count; });
  }
  std::vector<PageEvent> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<PageEvent> events_;
};

inline const std::string GUILD = "us/illidan/emberwake";
inline const std::string ENCODED_GUILD = "us%2Fillidan%2Femberwake";

class CoachServiceTest : public testing::Test {
 protected:
  CoachServiceTest() : routes(service) {
    service.start();
    env.set("QUILLMARROW_SERVER_URL", service.base_url()).set("QUILLMARROW_TOOLKIT_URL", std::nullopt);
  }

  void sign_in(const std::string& token = "coach-token") {
    ASSERT_EQ(store.write({"Quillmarrow", "server-session"}, token), std::nullopt);
  }

  fake_service::FakeService service;
  fake_service::CoachRoutes routes;
  test_support::MemoryCredentialStore store;
  test_support::ScopedEnv env;
};

}  // namespace coach_tests
