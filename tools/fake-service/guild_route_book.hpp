#pragma once
// What the guild service's sign-up and scout routes share: the requests that arrived, the
// answers a test put in place of an endpoint's normal behaviour, the session rule (any
// "qmw_session" cookie is a signed-in officer unless the test says sessions are refused), and the
// switches tests use on each route set.
#include "fake-service/auth_routes.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fake_service {

struct CannedAnswer {
  int status;
  std::string body;
  std::string content_type = "application/json";
};

class GuildRouteBook {
 public:
  // Records the request; the canned answer for the endpoint when a test set one.
  std::optional<CannedAnswer> arrive(int endpoint, const httplib::Request& request);
  bool has_session(const httplib::Request& request) const;

  void set_answer(int endpoint, CannedAnswer answer);
  void clear_answer(int endpoint);
  void refuse_sessions(bool refuse);
  // The requests whose raw target (path as sent, with its percent-encoding) is this one.
  std::vector<ReceivedRequest> received(const std::string& target) const;
  std::size_t request_count() const;

 private:
  mutable std::mutex mutex_;
  std::map<int, CannedAnswer> answers_;
  bool refuse_sessions_ = false;
  std::vector<ReceivedRequest> received_;
};

void send_answer(httplib::Response& response, const CannedAnswer& answer);

// Who may call an endpoint.
enum class Access { anyone, signed_in };

// A set of guild routes whose endpoints are the values of `Endpoint`, with the switches tests use.
template <typename Endpoint>
class GuildRoutes {
 public:
  // Answers in place of the endpoint's normal behaviour until cleared.
  void set_answer(Endpoint endpoint, CannedAnswer answer) { book_.set_answer(key(endpoint), std::move(answer)); }
  void clear_answer(Endpoint endpoint) { book_.clear_answer(key(endpoint)); }
  // Treats every request as signed out.
  void refuse_sessions(bool refuse) { book_.refuse_sessions(refuse); }

  std::vector<ReceivedRequest> received(const std::string& target) const { return book_.received(target); }
  std::size_t request_count() const { return book_.request_count(); }

 protected:
  // Records the request, then sends the canned answer a test set for the endpoint, or the 401 of
  // a signed-out caller where the endpoint needs a session; true when it answered so.
  bool answered_early(Endpoint endpoint, Access access, const httplib::Request& request, httplib::Response& response) {
    if (auto canned = book_.arrive(key(endpoint), request)) {
      send_answer(response, *canned);
      return true;
    }
    if (access == Access::signed_in && !has_session(request)) {
      send_answer(response, {401, R"({"error":"sign in required"})"});
      return true;
    }
    return false;
  }
  bool has_session(const httplib::Request& request) const { return book_.has_session(request); }

 private:
  static int key(Endpoint endpoint) { return static_cast<int>(endpoint); }

  GuildRouteBook book_;
};

}  // namespace fake_service
