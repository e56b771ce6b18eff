#pragma once
// A fresh application data folder and the fake web service's release feed for each test, with
// the feed address pointed at it, and an event sink that keeps what it receives.
#include "common/event_sink.hpp"
#include "fake-service/app_release_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "json/value.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace app_update_tests {

class RecordingEvents final : public qm::EventSink {
 public:
  struct Event {
    std::string channel;
    qm::json::Value payload;
    std::string text;
  };

  void emit(std::string_view channel, std::string payload_json) override {
    std::lock_guard lock(mutex_);
    auto payload = qm::json::parse_value(payload_json);
    events_.push_back({std::string(channel), payload ? *payload : qm::json::Value(), std::move(payload_json)});
  }

  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

  // The `phase` of every event, in order.
  std::vector<std::string> phases() const {
    std::vector<std::string> names;
    for (const auto& event : events()) {
      const auto* phase = event.payload.find("phase");
      names.push_back(phase && phase->get_if<std::string>() ? *phase->get_if<std::string>() : "?");
    }
    return names;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

class UpdateTest : public ::testing::Test {
 protected:
  UpdateTest() {
    service.start();
    env.set("LOCALAPPDATA", data.path().string())
        .set("QUILLMARROW_APP_UPDATE_URL", releases.feed_url())
        .unset("QUILLMARROW_SERVER_URL");
  }

  std::filesystem::path updates() const { return data.path() / "Quillmarrow" / "Updates"; }

  test_support::TempDir data;
  fake_service::FakeService service;
  fake_service::AppReleaseRoutes releases{service};
  test_support::ScopedEnv env;
  RecordingEvents events;
};

}  // namespace app_update_tests
