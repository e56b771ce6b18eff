#pragma once
// What the guild service's sign-up and scout routes share: the requests that arrived, the
// answers a test put in place of an endpoint's normal behaviour, and the session rule (any
// "qmw_session" cookie is a signed-in officer unless the test says sessions are refused).
#include "fake-service/auth_routes.hpp"

#include <httplib.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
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
  std::optional<CannedAnswer> arrive(const std::string& endpoint, const httplib::Request& request);
  bool has_session(const httplib::Request& request) const;

  void set_answer(const std::string& endpoint, CannedAnswer answer);
  void clear_answer(const std::string& endpoint);
  void refuse_sessions(bool refuse);
  // The requests whose raw target (path as sent, with its percent-encoding) is this one.
  std::vector<ReceivedRequest> received(const std::string& target) const;
  std::size_t request_count() const;

private:
  mutable std::mutex mutex_;
  std::map<std::string, CannedAnswer> answers_;
  bool refuse_sessions_ = false;
  std::vector<ReceivedRequest> received_;
};

void send_answer(httplib::Response& response, const CannedAnswer& answer);

}  // namespace fake_service
