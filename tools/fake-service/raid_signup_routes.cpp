#include "fake-service/raid_signup_routes.hpp"

#include "json/codec.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace fake_service {

using qm::raid_signups::RaidSignup;
using qm::raid_signups::RaidSignupList;
using qm::raid_signups::SignupTotals;

namespace {

const CannedAnswer NO_SUCH_SIGNUP{404, R"({"error":"signup not found"})"};

SignupTotals count(const std::vector<RaidSignup>& signups) {
  SignupTotals totals;
  for (const RaidSignup& signup : signups) {
    ++totals.total;
    if (signup.availability == "tentative") {
      ++totals.tentative;
    } else if (signup.availability == "absent") {
      ++totals.absent;
    } else {
      ++totals.available;
    }
    if (signup.attendance == "present") {
      ++totals.present;
    } else if (signup.attendance == "bench") {
      ++totals.bench;
    } else {
      ++totals.missing_attendance;
    }
  }
  return totals;
}

RaidSignup sample_signup(std::string id, std::string event, std::string name, std::string class_file, std::string spec,
                         std::int64_t spec_id, std::string role, std::string availability) {
  RaidSignup signup;
  signup.id = std::move(id);
  signup.raid_event_id = std::move(event);
  signup.discord_id = "1002003" + std::to_string(spec_id);
  signup.raid_key = "liberation-of-undermine";
  signup.raid_label = "Liberation of Undermine";
  signup.character_name = name;
  signup.full_name = name + "-Stormrage";
  signup.realm_slug = "stormrage";
  signup.class_file = std::move(class_file);
  signup.spec_name = std::move(spec);
  signup.spec_id = spec_id;
  signup.role = std::move(role);
  signup.availability = std::move(availability);
  signup.attendance = "unmarked";
  signup.discord_name = name + "#raid";
  signup.created_at = "2026-01-05T18:00:00+00:00";
  signup.updated_at = "2026-01-05T18:00:00+00:00";
  return signup;
}

}  // namespace

RaidSignupList sample_raid_roster() {
  RaidSignupList roster;
  roster.raid_key = "liberation-of-undermine";
  roster.raid_label = "Liberation of Undermine";
  roster.events = {
      {"event-wed", roster.raid_key, "Wednesday progression", "2026-01-07T19:30:00+00:00", "recurring",
       "Every Wednesday", true, "2026-01-01T12:00:00+00:00", "2026-01-01T12:00:00+00:00"},
      {"event-sun", roster.raid_key, "Sunday alt run", "2026-01-11T18:00:00+00:00", "single", "", false,
       "2026-01-01T12:00:00+00:00", "2026-01-01T12:00:00+00:00"},
  };
  roster.signups = {
      sample_signup("signup-1", "event-wed", "Brannoc", "WARRIOR", "Protection", 73, "tank", "available"),
      sample_signup("signup-2", "event-wed", "Lirael", "PRIEST", "Holy", 257, "healer", "tentative"),
      sample_signup("signup-3", "event-wed", "Vexira", "DEATHKNIGHT", "Unholy", 252, "dps", "available"),
  };
  roster.signups[1].note = "Late by 15 minutes";
  roster.totals = count(roster.signups);
  return roster;
}

RaidSignupRoutes::RaidSignupRoutes(FakeService& service) : roster_(sample_raid_roster()) {
  httplib::Server& server = service.server();

  server.Get("/v1/raid-signups", [this](const httplib::Request& request, httplib::Response& response) {
    if (answered_early(Endpoint::roster, Access::anyone, request, response)) return;
    RaidSignupList answer = roster();
    answer.officer = has_session(request);
    send_answer(response, {200, qm::json::encode(answer)});
  });

  server.Post(R"(/v1/raid-signups/(.+)/delete)", [this](const httplib::Request& request, httplib::Response& response) {
    if (answered_early(Endpoint::delete_signup, Access::signed_in, request, response)) return;
    std::lock_guard lock(mutex_);
    const std::string id = request.matches[1];
    const auto removed = std::erase_if(roster_.signups, [&](const RaidSignup& signup) { return signup.id == id; });
    if (removed == 0) return send_answer(response, NO_SUCH_SIGNUP);
    roster_.totals = count(roster_.signups);
    response.status = 204;
  });

  server.Post(
      R"(/v1/raid-signups/(.+)/attendance)", [this](const httplib::Request& request, httplib::Response& response) {
        if (answered_early(Endpoint::attendance, Access::signed_in, request, response)) return;
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("attendance") || !body["attendance"].is_string()) {
          return send_answer(response, {400, R"({"error":"attendance required"})"});
        }
        std::lock_guard lock(mutex_);
        const auto signup = std::ranges::find(roster_.signups, std::string(request.matches[1]), &RaidSignup::id);
        if (signup == roster_.signups.end()) return send_answer(response, NO_SUCH_SIGNUP);
        signup->attendance = body["attendance"].get<std::string>();
        signup->updated_at = "2026-01-07T21:00:00+00:00";
        roster_.totals = count(roster_.signups);
        send_answer(response, {200, qm::json::encode(qm::raid_signups::SignupResponse{*signup})});
      });
}

void RaidSignupRoutes::set_roster(RaidSignupList roster) {
  std::lock_guard lock(mutex_);
  roster_ = std::move(roster);
}

RaidSignupList RaidSignupRoutes::roster() const {
  std::lock_guard lock(mutex_);
  return roster_;
}

}  // namespace fake_service
