#pragma once
// The web service's toolkit endpoint, GET /v1/toolkit/stable. It answers the signed toolkit it
// holds (the sample one until told otherwise); switches make it misbehave in the ways a real
// service can: an error status, a slow answer, a body that is not JSON, a bad signature, a
// revision of 0, a toolkit for a newer app, or one padded past what a document may hold.
#include "fake-service/fake_service.hpp"
#include "fake-service/silent_hold.hpp"
#include "model/toolkit_snapshot.hpp"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace fake_service {

inline constexpr const char* kToolkitPath = "/v1/toolkit/stable";

class ToolkitRoutes {
 public:
  explicit ToolkitRoutes(FakeService& service);

  enum class Fault {
    none,
    not_found,
    server_error,
    malformed_json,
    wrong_signature,
    revision_zero,
    newer_app_required,
    oversized,  // the toolkit, then white space to 64 MiB and a byte, its length announced
  };

  // Served as given (sign it with sign_toolkit first when it should be trusted).
  void set_toolkit(qm::ToolkitSnapshot snapshot);
  // These exact bytes are served until the toolkit or the fault is set again.
  void set_body(std::string body);
  void set_fault(Fault fault);
  void set_delay(std::chrono::milliseconds delay);
  // From now until released, every answer waits (a minute at most), so a test can see what the app
  // shows while a sync is under way.
  void hold_answers();
  void release_answers();
  // The body as the next answers send it.
  std::string body() const;
  int requests() const;

 private:
  mutable std::mutex mutex_;
  qm::ToolkitSnapshot snapshot_;
  // Shared with the answers in flight, so a large body is not copied per request.
  std::shared_ptr<const std::string> body_;
  Fault fault_ = Fault::none;
  std::chrono::milliseconds delay_{0};
  std::shared_ptr<SilentHold> hold_;
  int requests_ = 0;
};

}  // namespace fake_service
