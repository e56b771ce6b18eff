#pragma once
// The web service's raid sign-up endpoints: GET /v1/raid-signups, POST /v1/raid-signups/{id}/delete
// and POST /v1/raid-signups/{id}/attendance. They keep a roster (the sample one until told
// otherwise) that deletions and attendance marks change, as the real service does; the roster
// answers anyone, the officer actions need a session. Tests put canned answers in place of an
// endpoint (error statuses, bodies that are not the expected JSON) and read back what arrived.
#include "fake-service/fake_service.hpp"
#include "fake-service/guild_route_book.hpp"
#include "raid_signups/raid_roster.hpp"

#include <mutex>
#include <optional>
#include <string>

namespace fake_service {

class RaidSignupRoutes {
public:
  enum class Endpoint { roster, delete_signup, attendance };

  explicit RaidSignupRoutes(FakeService& service);

  // Served with `officer` set by whether the request carries a session.
  void set_roster(qm::RaidSignupList roster);
  qm::RaidSignupList roster() const;
  // Answers in place of the endpoint's normal behaviour until cleared.
  void set_answer(Endpoint endpoint, CannedAnswer answer);
  void clear_answer(Endpoint endpoint);
  // Treats every request as signed out (no officer actions, `officer` false).
  void refuse_sessions(bool refuse);

  std::vector<ReceivedRequest> received(const std::string& target) const { return book_.received(target); }
  std::size_t request_count() const { return book_.request_count(); }

private:
  mutable std::mutex mutex_;
  qm::RaidSignupList roster_;
  GuildRouteBook book_;
};

// A roster of one raid with two dates and three sign-ups, totals counted.
qm::RaidSignupList sample_raid_roster();

}  // namespace fake_service
