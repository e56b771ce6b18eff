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

enum class RaidSignupEndpoint { roster, delete_signup, attendance };

class RaidSignupRoutes : public GuildRoutes<RaidSignupEndpoint> {
 public:
  using Endpoint = RaidSignupEndpoint;

  explicit RaidSignupRoutes(FakeService& service);

  // Served with `officer` set by whether the request carries a session.
  void set_roster(qm::raid_signups::RaidSignupList roster);
  qm::raid_signups::RaidSignupList roster() const;

 private:
  mutable std::mutex mutex_;
  qm::raid_signups::RaidSignupList roster_;
};

// A roster of one raid with two dates and three sign-ups, totals counted.
qm::raid_signups::RaidSignupList sample_raid_roster();

// The sample program's roster: tonight's progression raid of a full group, partly marked, and a
// Sunday alt run, with the notes raiders leave.
qm::raid_signups::RaidSignupList sample_guild_roster();

}  // namespace fake_service
