/*
 * Answers the two scout endpoints and makes the sample data behind them. Each handler first lets
 * answered_early deal with the request and goes on only when that returns false. The zone list is
 * shared state, read by its handler and replaced by set_zones under one mutex; scoring needs no
 * lock, since it derives each entry from the request alone. The applicant snapshot is separate
 * from the routes: a JSON document packed into one line of text.
 */
#include "fake-service/scout_routes.hpp"

#include "fake-service/base64_encode.hpp"
#include "json/codec.hpp"
#include "scout/score_records.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace fake_service {

namespace {

// A score entry of the shape the page reads, varied by the character's key.
qm::json::Value sample_score(const qm::scout::ScoreMember& member, const qm::scout::ScoreRequest& request) {
  // The varied numbers come from this one hash. A seed of 1234 gives an average of 38.4, 8 bosses
  // seen, a score of 3034 and a highest run of level 10. std::hash promises equal results only
  // within one run of the program, so exact values are no basis for a test.
  const auto seed = std::hash<std::string>{}(member.key);
  const double average = 35.0 + static_cast<double>(seed % 600) / 10.0;
  const std::uint64_t seen = 4 + seed % 5;
  // An average equal to threshold is a TAKE, and one equal to pass_threshold a REVIEW. TAKE is
  // tested first, so it wins if the two limits are reversed.
  const std::string recommendation =
      average >= request.threshold ? "TAKE" : (average < request.pass_threshold ? "PASS" : "REVIEW");
  return qm::json::Object{
      {"key", member.key},
      {"recommendation", recommendation},
      {"currentAvg", average},
      {"currentDifficulty", request.parse_difficulty == "best" ? std::string("heroic") : request.parse_difficulty},
      {"currentBossesSeen", seen},
      {"currentBossesTotal", std::uint64_t{8}},
      {"raiderioScore", 1800.0 + static_cast<double>(seed % 1500)},
      {"raiderioScoreColor", "#a335ee"},
      {"raiderioHighestRun", qm::json::Object{{"level", 8 + seed % 8}, {"dungeon", "Ara-Kara, City of Echoes"}}},
      {"raiderioRaidProgress", std::to_string(seen) + "/8 H"},
      {"encounterParses", qm::json::Array{qm::json::Object{{"encounterId", 3009},
                                                           {"encounterName", "Vexie and the Geargrinders"},
                                                           {"difficultyName", "Heroic"},
                                                           {"percentile", average}}}},
  };
}

}  // namespace

std::vector<qm::scout::ZoneSummary> sample_scout_zones() {
  return {{46, "Midnight Raids", 9}, {44, "Liberation of Undermine", 8}, {42, "Nerub-ar Palace", 8}};
}

std::string sample_applicant_snapshot() {
  const auto member = [](const char* name, const char* class_file, int spec_id, const char* role, int item_level) {
    return nlohmann::json{{"fullName", name},        {"realmSlug", "stormrage"}, {"region", "US"},
                          {"classFile", class_file}, {"specId", spec_id},        {"role", role},
                          {"itemLevel", item_level}};
  };
  const auto applicant = [](int id, nlohmann::json members) {
    return nlohmann::json{{"applicantId", id}, {"status", "applied"}, {"members", std::move(members)}};
  };
  // nlohmann::json reads a brace list of pairs that start with a string as an object, and other
  // lists as arrays. So the applicants become an array of objects, though both are written with
  // the same braces.
  const nlohmann::json snapshot = {
      {"sessionId", "pgf-sample-1"},
      {"region", "US"},
      {"seq", 1},
      {"sessionClosed", false},
      {"applicants",
       {applicant(101, {member("Corvane", "MAGE", 63, "DAMAGER", 662)}),
        applicant(102, {member("Hollowmere", "PRIEST", 257, "HEALER", 658)}),
        applicant(
            103, {member("Brightaxe", "WARRIOR", 73, "TANK", 665), member("Emberlyn", "EVOKER", 1467, "DAMAGER", 654)}),
        applicant(104, {member("Mistweave", "MONK", 270, "HEALER", 649)})}},
      {"groupMembers",
       {{{"fullName", "Brannoc"},
         {"realmSlug", "stormrage"},
         {"classFile", "WARRIOR"},
         {"role", "TANK"},
         {"specId", 73}},
        {{"fullName", "Lirael"},
         {"realmSlug", "stormrage"},
         {"classFile", "PRIEST"},
         {"role", "HEALER"},
         {"specId", 257}}}},
  };
  // nlohmann::json keeps object keys sorted, so the line is the same on each call.
  return "ZAZUV1:" + base64_encode(snapshot.dump());
}

// The handlers capture this, so the object must stay alive for as long as the server can call
// them.
ScoutRoutes::ScoutRoutes(FakeService& service) : zones_(sample_scout_zones()) {
  httplib::Server& server = service.server();

  server.Get("/v1/scout/zones", [this](const httplib::Request& request, httplib::Response& response) {
    if (answered_early(Endpoint::zones, Access::signed_in, request, response)) return;
    std::lock_guard lock(mutex_);
    send_answer(response, {200, qm::json::encode(zones_)});
  });

  server.Post("/v1/scout/score", [this](const httplib::Request& request, httplib::Response& response) {
    if (answered_early(Endpoint::score, Access::signed_in, request, response)) return;
    qm::Result<qm::scout::ScoreRequest> score_request = qm::json::decode<qm::scout::ScoreRequest>(request.body);
    // A body that does not decode ends here with the decoder's message as plain text.
    if (!score_request) return send_answer(response, {400, score_request.error(), "text/plain"});
    qm::scout::ScoreResponse answer;
    for (const qm::scout::ScoreMember& member : score_request->members) {
      // A key sent twice gives one entry, and no members give an empty score list.
      answer.scores.insert_or_assign(member.key, sample_score(member, *score_request));
    }
    send_answer(response, {200, qm::json::encode(answer)});
  });
}

void ScoutRoutes::set_zones(std::vector<qm::scout::ZoneSummary> zones) {
  // A request sees either the whole old list or the whole new one.
  std::lock_guard lock(mutex_);
  zones_ = std::move(zones);
}

}  // namespace fake_service
