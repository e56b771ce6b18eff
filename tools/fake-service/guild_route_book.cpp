/*
 * Keeps a log of requests and a table of canned answers behind one mutex, so server handlers and a
 * test can use them at the same time. `arrive` logs before it looks anything up, so a request met
 * by a canned answer is still counted. The session switch changes only what `has_session` reports,
 * not the log or the answers.
 */
#include "fake-service/guild_route_book.hpp"

#include <httplib.h>

namespace fake_service {

std::optional<CannedAnswer> GuildRouteBook::arrive(int endpoint, const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  received_.push_back({request.method, request.target, request.get_header_value("Cookie"),
                       request.get_header_value("User-Agent"), request.body});
  const auto found = answers_.find(endpoint);
  if (found == answers_.end()) return std::nullopt;
  // Copied out, so the caller can send it after the lock is gone, even if a test clears it
  // meanwhile.
  return found->second;
}

bool GuildRouteBook::has_session(const httplib::Request& request) const {
  std::lock_guard lock(mutex_);
  const std::string cookie = request.get_header_value("Cookie");
  // A bare "qmw_session=" is no session; one character after the "=" is enough.
  return !refuse_sessions_ && cookie.starts_with("qmw_session=") && cookie.size() > std::string("qmw_session=").size();
}

void GuildRouteBook::set_answer(int endpoint, CannedAnswer answer) {
  std::lock_guard lock(mutex_);
  answers_.insert_or_assign(endpoint, std::move(answer));
}

void GuildRouteBook::clear_answer(int endpoint) {
  std::lock_guard lock(mutex_);
  answers_.erase(endpoint);
}

void GuildRouteBook::refuse_sessions(bool refuse) {
  std::lock_guard lock(mutex_);
  refuse_sessions_ = refuse;
}

std::vector<ReceivedRequest> GuildRouteBook::received(const std::string& target) const {
  std::lock_guard lock(mutex_);
  std::vector<ReceivedRequest> matching;
  for (const ReceivedRequest& request : received_) {
    if (request.path == target) matching.push_back(request);
  }
  return matching;
}

std::size_t GuildRouteBook::request_count() const {
  std::lock_guard lock(mutex_);
  return received_.size();
}

void send_answer(httplib::Response& response, const CannedAnswer& answer) {
  response.status = answer.status;
  if (!answer.body.empty()) response.set_content(answer.body, answer.content_type.c_str());
}

}  // namespace fake_service
