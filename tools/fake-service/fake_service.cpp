#include "fake-service/fake_service.hpp"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace fake_service {

FakeService::FakeService() : server_(std::make_unique<httplib::Server>()) {
  server_->Get("/health",
               [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
}

FakeService::~FakeService() { stop(); }

void FakeService::start() {
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake service: cannot bind a loopback port");
  // The socket already listens, so requests made before the loop starts wait in its backlog.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the loop runs would be lost and leave the loop running for ever.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FakeService::stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

std::string FakeService::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace fake_service
