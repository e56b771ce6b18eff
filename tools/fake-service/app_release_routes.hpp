#pragma once
// The web service's release feed, GET /v1/app/linux/latest, and the installer it points at,
// GET /downloads/{file}. Publishing an installer makes the feed answer a record with its true
// digest and size; switches make either end misbehave: a 404, a feed body that is not JSON, a
// digest that does not match, a body sent slowly in small pieces, without a length, cut short, or
// falling silent half-way.
#include "fake-service/fake_service.hpp"
#include "fake-service/silent_hold.hpp"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace fake_service {

inline constexpr const char* kReleaseFeedPath = "/v1/app/linux/latest";

class AppReleaseRoutes {
 public:
  explicit AppReleaseRoutes(FakeService& service);
  ~AppReleaseRoutes();  // ends the silent bodies, so the service can stop
  AppReleaseRoutes(const AppReleaseRoutes&) = delete;
  AppReleaseRoutes& operator=(const AppReleaseRoutes&) = delete;

  enum class Fault { none, not_found, malformed_json, wrong_hash };

  // The installer the feed offers from now on.
  void publish(std::string version, std::string installer_bytes, std::string file_name = "Quillmarrow-Setup.run");
  // The sample service's 0.3.6: the given installer (scripts/package builds one from the checkout),
  // or, without one, a small shell script that only says it ran.
  void publish_sample(std::optional<std::string> installer_bytes = std::nullopt);
  // A feed body served as given instead of the published record.
  void set_feed_body(std::string body);
  void set_fault(Fault fault);
  // The installer body in pieces of `piece_bytes`, with `pause` after each.
  void set_pacing(std::size_t piece_bytes, std::chrono::milliseconds pause);
  // Chunked transfer with no content length.
  void set_announce_length(bool announce);
  // Announces the whole length, sends half the body and drops the connection.
  void set_cut_short(bool cut_short);
  // Announces the whole length, sends half the body and then nothing.
  void set_falls_silent(bool falls_silent);

  std::string feed_url() const;
  std::string installer_url() const;
  // The record the feed answers when nothing overrides it.
  std::string release_json() const;
  int installer_requests() const;

 private:
  std::string published_record() const;  // with the lock held

  FakeService& service_;
  mutable std::mutex mutex_;
  std::string version_;
  std::string file_name_;
  std::shared_ptr<const std::string> installer_;
  std::optional<std::string> feed_body_;
  Fault fault_ = Fault::none;
  std::size_t piece_bytes_ = 64 * 1024;
  std::chrono::milliseconds pause_{0};
  bool announce_length_ = true;
  bool cut_short_ = false;
  bool falls_silent_ = false;
  int installer_requests_ = 0;
  std::shared_ptr<SilentHold> silence_ = std::make_shared<SilentHold>();
};

}  // namespace fake_service
