// Recruit Scout's web-service commands against the fake guild service on loopback: the zone list,
// zone resolution and scoring, signed in and out, and every failure text.
#include "common/text/text.hpp"
#include "json/codec.hpp"
#include "support/guild_service_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using Endpoint = fake_service::ScoutRoutes::Endpoint;

// Leaves out fallbackZoneId, adds an undeclared key and writes the thresholds as whole numbers, so
// the body that is sent on shows what happens to each of the three.
const std::string SCORE_REQUEST =
    R"({"region":"US","primaryZoneId":-1,"primaryRaidSegment":"all","fallbackRaidSegment":"all",)"
    R"("parseDifficulty":"heroic","threshold":75,"passThreshold":50,"coverageRatio":0.5,"unknown":true,)"
    R"("members":[{"key":"3:Ana-Azralon:63","fullName":"Ana-Azralon","realmSlug":"azralon","classFile":"MAGE",)"
    R"("specId":63,"role":"DAMAGER"}]})";

class ScoutCommands : public test_support::GuildServiceTest {
 protected:
  // The request is pasted in as raw JSON, not as a quoted string, so a caller must pass a complete
  // JSON value.
  qm::CommandAnswer score(const std::string& request = SCORE_REQUEST) {
    return call("scout_score", R"({"request":)" + request + "}");
  }
};

TEST_F(ScoutCommands, SignedOutNothingIsSent) {
  // The same words are expected for all three commands, even though their arguments differ and are
  // all valid.
  const std::string refusal = "Sign in with Discord as an officer to use Recruit Scout.";
  for (const auto& [command, arguments] :
       std::vector<std::pair<std::string, std::string>>{{"scout_zones", "{}"},
                                                        {"scout_resolve_zone", R"({"input":"latest"})"},
                                                        {"scout_score", R"({"request":)" + SCORE_REQUEST + "}"}}) {
    const qm::CommandAnswer answer = call(command, arguments);
    EXPECT_FALSE(answer.success) << command;
    EXPECT_EQ(answer.body, refusal) << command;
  }
  // A count of zero shows that the refusal is made locally and is not an answer from the service.
  EXPECT_EQ(scout_routes.request_count(), 0u);
}

TEST_F(ScoutCommands, ZonesAndResolutionAskForTheListEachTime) {
  sign_in();
  // Zone 46 has to be in this list, because the "mqd" input below resolves to a part of that zone.
  scout_routes.set_zones({{44, "Liberation of Undermine", 8}, {46, "Midnight Raids", 9}});
  qm::CommandAnswer answer = call("scout_zones");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_EQ(answer.body, R"([{"id":44,"name":"Liberation of Undermine","encounterCount":8},)"
                         R"({"id":46,"name":"Midnight Raids","encounterCount":9}])");
  // The token from signing in travels as a cookie. If no request had arrived, at(0) would throw
  // and fail the test.
  EXPECT_EQ(scout_routes.received("/v1/scout/zones").at(0).cookie, "qmw_session=token-1");

  answer = call("scout_resolve_zone", R"({"input":"mqd"})");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_EQ(answer.body, R"({"id":46,"name":"Midnight Raids","segment":"march-on-queldanas"})");
  // Blank input is a success with a null answer, not an error.
  answer = call("scout_resolve_zone", R"({"input":"  "})");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_EQ(answer.body, "null");
  // Three commands make three requests: the list is not kept between calls, and even the blank
  // input, which needs no zone, asks for it.
  EXPECT_EQ(scout_routes.received("/v1/scout/zones").size(), 3u);

  // The body has blanks and a line break around it; the expected text ends in plain "maintenance",
  // so the body is trimmed before it is quoted.
  scout_routes.set_answer(Endpoint::zones, {503, "  maintenance \n", "text/plain"});
  answer = call("scout_resolve_zone", R"({"input":"latest"})");
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body, "Server returned 503 Service Unavailable when fetching scout zones: maintenance");
}

TEST_F(ScoutCommands, AZoneWithoutItsCountFailsTheWholeList) {
  sign_in();
  // The first zone is complete and the second lacks its count. The command must fail instead of
  // returning the one good zone.
  scout_routes.set_answer(Endpoint::zones, {200, R"([{"id":44,"name":"A","encounterCount":8},{"id":45,"name":"B"}])"});
  const qm::CommandAnswer answer = call("scout_zones");
  EXPECT_FALSE(answer.success);
  EXPECT_NE(answer.body.find("missing field `encounterCount`"), std::string::npos) << answer.body;
}

TEST_F(ScoutCommands, ScoringSendsTheDeclaredFieldsAndPassesScoresThrough) {
  sign_in();
  qm::CommandAnswer answer = score();
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_TRUE(answer.body.starts_with(R"({"scores":{"3:Ana-Azralon:63":{)")) << answer.body;
  const auto sent = scout_routes.received("/v1/scout/score");
  ASSERT_EQ(sent.size(), 1u);
  // Compared as exact text, so the order of the fields counts too. The absent fallbackZoneId is
  // sent as null, "unknown" is dropped, and 75 goes out as 75.0.
  EXPECT_EQ(sent[0].body,
            R"({"region":"US","primaryZoneId":-1,"primaryRaidSegment":"all","fallbackZoneId":null,)"
            R"("fallbackRaidSegment":"all","parseDifficulty":"heroic","threshold":75.0,"passThreshold":50.0,)"
            R"("coverageRatio":0.5,"members":[{"key":"3:Ana-Azralon:63","fullName":"Ana-Azralon",)"
            R"("realmSlug":"azralon","classFile":"MAGE","specId":63,"role":"DAMAGER"}]})");

  // The values under "scores" may have any shape: null, an object and an array all come through.
  // Object keys come out sorted, so "b","a" turns into "a","b" and "z" moves behind "currentAvg",
  // while the extra top-level "v" is dropped.
  scout_routes.set_answer(Endpoint::score,
                          {200, R"({"scores":{"b":null,"a":{"z":1,"currentAvg":91.5},"c":[2]},"v":2})"});
  answer = score();
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_EQ(answer.body, R"({"scores":{"a":{"currentAvg":91.5,"z":1},"b":null,"c":[2]}})");

  scout_routes.set_answer(Endpoint::score, {200, R"({"scores":{}})"});
  EXPECT_EQ(score().body, R"({"scores":{}})");
  // An empty "scores" object is a valid answer, as the lines above show, but an answer without
  // that key is an error.
  scout_routes.set_answer(Endpoint::score, {200, R"({"results":{}})"});
  answer = score();
  EXPECT_FALSE(answer.success);
  EXPECT_NE(answer.body.find("missing field `scores`"), std::string::npos) << answer.body;
  // The error body is quoted as it came, as JSON text, without picking the message out of it.
  scout_routes.set_answer(Endpoint::score, {403, R"({"error":"officers only"})"});
  EXPECT_EQ(score().body, R"(Server returned 403 Forbidden when scoring applicants: {"error":"officers only"})");
}

TEST_F(ScoutCommands, AScoreRequestMissingAFieldIsRefusedBeforeAnythingIsSent) {
  sign_in();
  // Cutting out the region makes the argument decoding fail, which happens before the request is
  // built, hence the count of zero below.
  const qm::CommandAnswer answer = score(qm::replace_all(SCORE_REQUEST, R"("region":"US",)", ""));
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body, "invalid args `request` for command `scout_score`: missing field `region`");
  EXPECT_EQ(scout_routes.request_count(), 0u);
}

TEST_F(ScoutCommands, AnEmptyScoutAddressIsNotUsable) {
  sign_in();
  // The server variable has to go, since it would win over the toolkit address. Cutting
  // "/v1/toolkit" at its "/v1" then leaves an empty base, and a request without a host cannot be
  // built.
  env.unset("QUILLMARROW_SERVER_URL").set("QUILLMARROW_TOOLKIT_URL", "/v1/toolkit");
  const qm::CommandAnswer answer = call("scout_zones");
  EXPECT_FALSE(answer.success);
  EXPECT_TRUE(answer.body.starts_with("builder error")) << answer.body;
}

TEST_F(ScoutCommands, DecodesASnapshotOnTheCommandThread) {
  // There is no sign_in here: decoding works on the given text alone and does not need a session.
  qm::CommandAnswer answer = call("scout_decode_snapshot", R"({"text":"ZAZUV1:eyJzZXNzaW9uSWQiOiJzMSJ9"})");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_TRUE(answer.body.starts_with(R"({"sessionId":"s1","region":"US",)")) << answer.body;
  answer = call("scout_decode_snapshot", R"({"text":"hello"})");
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.body, "Snapshot is missing the ZAZUV1: prefix.");
}

}  // namespace
