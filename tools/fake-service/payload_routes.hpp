#pragma once
// Package payloads the web service hosts, GET /v1/addons/{file name}: the bytes each test hands
// it. Switches make a download fail the ways a real host can: not found, a server error, a body
// other than the one published (so its digest no longer matches), or a host that falls silent
// half-way through the body.
#include "fake-service/fake_service.hpp"
#include "fake-service/silent_hold.hpp"
#include "fake-service/toolkit_routes.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace fake_service {

inline constexpr const char* kPayloadPathPrefix = "/v1/addons/";

class PayloadRoutes {
 public:
  explicit PayloadRoutes(FakeService& service);
  ~PayloadRoutes();  // ends the silent bodies, so the service can stop
  PayloadRoutes(const PayloadRoutes&) = delete;
  PayloadRoutes& operator=(const PayloadRoutes&) = delete;

  // `falls_silent`: announces the whole length, sends the first half, then nothing.
  enum class Fault { none, not_found, server_error, tampered, falls_silent };

  void publish(const std::string& file_name, std::string bytes);
  void set_fault(Fault fault);
  // "{base}/v1/addons/{file name}"
  std::string address(const std::string& file_name) const;
  int requests() const;

  // Once started: hosts `bytes` as "{package id}.zip" and points the package `package_id` of
  // `snapshot` at it, pinned to their digest (the snapshot is left for the caller to sign).
  void host_package(qm::ToolkitSnapshot& snapshot, const std::string& package_id, std::string bytes);
  // Once started: hosts a pinned build of each server-hosted add-on of `snapshot` and points its
  // package at it (the snapshot is left for the caller to sign).
  void host_server_hosted(qm::ToolkitSnapshot& snapshot);
  // The sample toolkit with its server-hosted add-on hosted here, signed and set.
  void serve_sample_addon(ToolkitRoutes& toolkit);

 private:
  FakeService& service_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const std::string>> files_;
  Fault fault_ = Fault::none;
  int requests_ = 0;
  std::shared_ptr<SilentHold> silence_ = std::make_shared<SilentHold>();
};

}  // namespace fake_service
