#pragma once
// The web service's Recruit Scout endpoints: GET /v1/scout/zones and POST /v1/scout/score. Both
// need a session. The zone list is the sample one until told otherwise; scoring answers one
// made-up entry per character, worked out from its key so the same character always scores the
// same. Tests put canned answers in place of an endpoint and read back what arrived.
#include "fake-service/fake_service.hpp"
#include "fake-service/guild_route_book.hpp"
#include "scout/zone_summary.hpp"

#include <mutex>
#include <string>
#include <vector>

namespace fake_service {

enum class ScoutEndpoint { zones, score };

class ScoutRoutes : public GuildRoutes<ScoutEndpoint> {
 public:
  using Endpoint = ScoutEndpoint;

  explicit ScoutRoutes(FakeService& service);

  void set_zones(std::vector<qm::scout::ZoneSummary> zones);

 private:
  mutable std::mutex mutex_;
  std::vector<qm::scout::ZoneSummary> zones_;
};

std::vector<qm::scout::ZoneSummary> sample_scout_zones();

// The line the companion add-on copies in the game for a group listing of the sample guild: four
// applications (one of two players), with two raiders of the roster already in the group.
std::string sample_applicant_snapshot();

}  // namespace fake_service
