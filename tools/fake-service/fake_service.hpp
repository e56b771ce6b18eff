#pragma once
// A small web service of our own that speaks the endpoints the app calls. Tests start it
// in-process on a free loopback port and add the answers each case needs; the run command
// starts it as a program with sample data.
#include <memory>
#include <string>
#include <thread>

// cpp-httplib's header is large: only the files that add routes include it.
namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace fake_service {

class FakeService {
 public:
  FakeService();
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  // Binds 127.0.0.1 on a port the system chooses and serves on a thread of its own.
  void start();
  void stop();

  int port() const { return port_; }
  // "http://127.0.0.1:{port}"
  std::string base_url() const;

  // Routes are added before or after start; cpp-httplib reads its handler table per request.
  httplib::Server& server() { return *server_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace fake_service
