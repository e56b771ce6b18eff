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

class ScoutRoutes {
public:
  enum class Endpoint { zones, score };

  explicit ScoutRoutes(FakeService& service);

  void set_zones(std::vector<qm::ZoneSummary> zones);
  void set_answer(Endpoint endpoint, CannedAnswer answer);
  void clear_answer(Endpoint endpoint);
  void refuse_sessions(bool refuse);

  std::vector<ReceivedRequest> received(const std::string& target) const { return book_.received(target); }
  std::size_t request_count() const { return book_.request_count(); }

private:
  mutable std::mutex mutex_;
  std::vector<qm::ZoneSummary> zones_;
  GuildRouteBook book_;
};

std::vector<qm::ZoneSummary> sample_scout_zones();

}  // namespace fake_service
