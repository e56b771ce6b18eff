/*
 * Answers the toolkit request from state that the setters change under one mutex. The body is
 * encoded when a toolkit or fault is set, not per request, and each answer shares ownership of it,
 * so replacing it leaves answers in flight intact. The handler captures `this`, so the object must
 * outlive the service's use of the route.
 */
#include "fake-service/toolkit_routes.hpp"

#include "fake-service/sample_toolkit.hpp"
#include "json/codec.hpp"

#include <httplib.h>

#include <algorithm>
#include <thread>

namespace fake_service {
namespace {

// Works on its own copy of the snapshot, so the stored toolkit stays unaltered and a later fault
// starts from it again. Faults that concern status or size fall to the default here and are
// handled by the route.
std::string faulty_body(qm::ToolkitSnapshot snapshot, ToolkitRoutes::Fault fault) {
  using Fault = ToolkitRoutes::Fault;
  switch (fault) {
    case Fault::malformed_json:
      return R"({"schemaVersion": 2, "toolkitId": "sample-guild",)";
    case Fault::wrong_signature:
      // Not signed again, so the content stays right and the signature alone is wrong.
      snapshot.signature = "sha256:" + std::string(64, '0');
      break;
    case Fault::revision_zero:
      snapshot.revision = 0;
      // Signed after the change, so the revision is what a client has to object to, not the
      // signature.
      sign_toolkit(snapshot);
      break;
    case Fault::newer_app_required:
      snapshot.min_app_version = "0.3.6";
      sign_toolkit(snapshot);
      break;
    default:
      break;
  }
  return qm::json::encode(snapshot);
}

}  // namespace

ToolkitRoutes::ToolkitRoutes(FakeService& service) {
  set_toolkit(sample_toolkit());
  service.server().Get(kToolkitPath, [this](const httplib::Request&, httplib::Response& response) {
    std::chrono::milliseconds delay;
    Fault fault;
    std::shared_ptr<const std::string> body;
    std::shared_ptr<SilentHold> hold;
    {
      // Copies all settings together, then unlocks before waiting; otherwise release_answers()
      // would block on the mutex that a held answer keeps.
      std::lock_guard lock(mutex_);
      ++requests_;
      delay = delay_;
      fault = fault_;
      body = body_;
      hold = hold_;
    }
    if (hold) hold->hold();
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    if (fault == Fault::not_found || fault == Fault::server_error) {
      response.status = fault == Fault::not_found ? 404 : 500;
      response.set_content(fault == Fault::not_found ? "no toolkit here" : "toolkit store unavailable", "text/plain");
      return;
    }
    if (fault == Fault::oversized) {
      constexpr std::size_t total = (std::size_t{64} << 20) + 1;
      response.set_content_provider(
          total, "application/json", [body](size_t offset, size_t length, httplib::DataSink& sink) {
            // With a 1,000-byte body, offsets below 1,000 send the rest of it, and later calls
            // send spaces, at most 65,536 at a time, up to 67,108,865 bytes.
            if (offset < body->size())
              return sink.write(body->data() + offset, std::min(length, body->size() - offset));
            const std::string padding(std::min<std::size_t>(65536, length), ' ');
            return sink.write(padding.data(), padding.size());
          });
      return;
    }
    // Sent from the shared body where it lies: a large toolkit is not copied for every request.
    response.set_content_provider(body->size(), "application/json",
                                  [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                    return sink.write(body->data() + offset, length);
                                  });
  });
}

void ToolkitRoutes::set_toolkit(qm::ToolkitSnapshot snapshot) {
  std::lock_guard lock(mutex_);
  snapshot_ = std::move(snapshot);
  body_ = std::make_shared<const std::string>(faulty_body(snapshot_, fault_));
}

void ToolkitRoutes::set_body(std::string body) {
  std::lock_guard lock(mutex_);
  body_ = std::make_shared<const std::string>(std::move(body));
}

void ToolkitRoutes::set_fault(Fault fault) {
  std::lock_guard lock(mutex_);
  fault_ = fault;
  // Rebuilds from the snapshot, so bytes given to set_body() are dropped, even when the fault is
  // none.
  body_ = std::make_shared<const std::string>(faulty_body(snapshot_, fault_));
}

void ToolkitRoutes::set_delay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}

void ToolkitRoutes::hold_answers() {
  std::lock_guard lock(mutex_);
  hold_ = std::make_shared<SilentHold>();
}

void ToolkitRoutes::release_answers() {
  std::lock_guard lock(mutex_);
  // Waiting handlers own copies of the pointer, so the reset is harmless to them; later requests
  // find none and don't wait.
  if (hold_) hold_->release();
  hold_.reset();
}

std::string ToolkitRoutes::body() const {
  std::lock_guard lock(mutex_);
  return *body_;
}

int ToolkitRoutes::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace fake_service
