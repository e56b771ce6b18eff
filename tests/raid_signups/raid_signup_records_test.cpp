// The roster records as the web service sends them: what is required, what defaults, what is
// dropped, and the exact form handed to the page.
#include "common/text/text.hpp"
#include "json/codec.hpp"
#include "raid_signups/raid_roster.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using qm::json::decode;

// A sign-up in the service's own key order, with the keys given in `extra` spliced in.
std::string signup_json(const std::string& extra = "", const std::set<std::string>& without = {}) {
  // A vector and not a map, because the order counts: it differs from the order in which a record
  // is written, so a test can see the reordering. The three optional texts, raidEventId, discordId
  // and warcraftLogsUrl, are left out here.
  const std::vector<std::pair<std::string, std::string>> members{{"updatedAt", R"("u")"},
                                                                 {"createdAt", R"("c")"},
                                                                 {"role", R"("tank")"},
                                                                 {"id", R"("s1")"},
                                                                 {"raidKey", R"("rk")"},
                                                                 {"raidLabel", R"("RL")"},
                                                                 {"characterName", R"("Bran")"},
                                                                 {"fullName", R"("Bran-X")"},
                                                                 {"realmSlug", R"("x")"},
                                                                 {"classFile", R"("WARRIOR")"},
                                                                 {"specName", R"("Prot")"},
                                                                 {"specId", "-1"},
                                                                 {"availability", R"("tentative")"},
                                                                 {"attendance", R"("unmarked")"},
                                                                 {"note", R"("")"},
                                                                 {"discordName", R"("bran")"}};
  std::string text = "{";
  for (const auto& [key, value] : members) {
    if (without.contains(key)) continue;
    text += "\"" + key + "\":" + value + ",";
  }
  // `extra` may be empty or end in a comma. Either way one trailing comma is removed, so
  // `"region":"eu",` and "" both give valid JSON. Keys in `extra` come last, which lets a test
  // repeat a key or replace one named in `without`.
  text += extra;
  if (text.back() == ',') text.pop_back();
  return text + "}";
}

TEST(RaidSignupRecord, DefaultsTheThreeOptionalTextsAndWritesEveryKeyInOrder) {
  // "region" is no field of the record, so it must be accepted on reading and be absent from the
  // text written back.
  const auto signup = decode<qm::raid_signups::RaidSignup>(signup_json(R"("region":"eu",)"));
  ASSERT_TRUE(signup) << signup.error();
  EXPECT_EQ(qm::json::encode(*signup),
            R"({"id":"s1","raidEventId":"","discordId":"","raidKey":"rk","raidLabel":"RL","characterName":"Bran",)"
            R"("fullName":"Bran-X","realmSlug":"x","classFile":"WARRIOR","specName":"Prot","specId":-1,"role":"tank",)"
            R"("availability":"tentative","attendance":"unmarked","note":"","discordName":"bran",)"
            R"("warcraftLogsUrl":"","createdAt":"c","updatedAt":"u"})");
}

TEST(RaidSignupRecord, RejectsWhatTheServiceMustNotSend) {
  // An optional text may be absent but not null. With two fields missing, the error names raidKey,
  // which comes before note in the record's order. A whole number written as 250.0 is refused as a
  // specId, and so is "250" in quotes. The last case gives id a second time, after the one in the
  // members.
  const struct {
    std::string json;
    std::string error_start;
  } cases[] = {
      {signup_json(R"("warcraftLogsUrl":null)"), "invalid type: null, expected a string"},
      {signup_json("", {"note"}), "missing field `note`"},
      {signup_json("", {"raidKey", "note"}), "missing field `raidKey`"},
      {signup_json(R"("specId":250.0)", {"specId"}), "invalid type: floating point `250"},
      {signup_json(R"("specId":"250")", {"specId"}), "invalid type: string \"250\""},
      {signup_json(R"("id":"again")"), "duplicate field `id`"},
  };
  for (const auto& c : cases) {
    const auto signup = decode<qm::raid_signups::RaidSignup>(c.json);
    ASSERT_FALSE(signup) << c.json;
    EXPECT_TRUE(signup.error().starts_with(c.error_start)) << signup.error();
  }
}

TEST(RaidSignupRecord, ReadsTheArrayFormOfExactlyNineteenValues) {
  // The values stand in the order in which the record is written, optional texts included: "e1"
  // and "d1" come second and third, "w" third from last. "present" is in the fourteenth place,
  // which is attendance.
  const std::string values = R"("s1","e1","d1","rk","RL","Bran","Bran-X","x","WARRIOR","Prot",73,"tank",)"
                             R"("yes","present","n","bran","w","c","u")";
  const auto signup = decode<qm::raid_signups::RaidSignup>("[" + values + "]");
  ASSERT_TRUE(signup) << signup.error();
  EXPECT_EQ(signup->attendance, "present");
  EXPECT_FALSE(decode<qm::raid_signups::RaidSignup>("[" + values + R"(,"extra"])"));
  // Cutting at the last comma drops "u" and leaves eighteen values, so the array form must be
  // refused one value short as well as one too long.
  EXPECT_FALSE(decode<qm::raid_signups::RaidSignup>("[" + values.substr(0, values.rfind(',')) + "]"));
}

// Written in the same key order and spacing as the encoder uses, so it can be compared as text
// with the end of an encoded roster.
const std::string TOTALS =
    R"({"total":1,"available":1,"tentative":0,"absent":0,"present":0,"bench":0,"missingAttendance":1})";
// Has every field of an event plus "colour", which no event field takes; it must vanish when the
// roster is written again.
const std::string EVENT =
    R"({"id":"e1","raidKey":"rk","label":"Wed","startsAt":"2026-01-07T19:30:00Z","kind":"single",)"
    R"("recurringRule":"","active":true,"createdAt":"c","updatedAt":"u","colour":"red"})";

TEST(RaidSignupList, KeepsTheServicesOrderAndDropsUnknownKeys) {
  // The keys are shuffled, with officer first and events near the end, so the fixed order of the
  // written text cannot come from the input. "season" is an unknown key at the top level, as
  // "colour" is inside an event.
  const std::string roster = R"({"officer":true,"totals":)" + TOTALS + R"(,"signups":[)" + signup_json() +
                             R"(],"raidLabel":"RL","raidKey":"rk","events":[)" + EVENT + R"(],"season":3})";
  const auto list = decode<qm::raid_signups::RaidSignupList>(roster);
  ASSERT_TRUE(list) << list.error();
  const std::string written = qm::json::encode(*list);
  EXPECT_TRUE(
      written.starts_with(R"({"raidKey":"rk","raidLabel":"RL","events":[{"id":"e1","raidKey":"rk","label":"Wed",)"
                          R"("startsAt":"2026-01-07T19:30:00Z","kind":"single","recurringRule":"","active":true,)"
                          R"("createdAt":"c","updatedAt":"u"}],"signups":[{"id":"s1",)"))
      << written;
  EXPECT_TRUE(written.ends_with(R"("totals":)" + TOTALS + R"(,"officer":true})")) << written;
  // Unknown keys are dropped both at the top level and inside nested events.
  EXPECT_EQ(written.find("season"), std::string::npos);
  EXPECT_EQ(written.find("colour"), std::string::npos);
}

TEST(RaidSignupList, DecodingRules) {
  // Holds the required parts that do not vary between the cases. It has no events, so a case has
  // to add them itself.
  const std::string signups = R"("signups":[],"raidKey":"rk","raidLabel":"RL")";
  // Events may be absent, but officer must be there and be a boolean. Within an event
  // recurringRule may be empty, yet neither absent nor null. Totals are unsigned, so -1 fails,
  // while 4294967296, one more than 32 bits can hold, must be accepted.
  const struct {
    std::string json;
    bool ok;
  } cases[] = {
      {"{" + signups + R"(,"totals":)" + TOTALS + R"(,"officer":false})", true},  // no events
      {"{" + signups + R"(,"totals":)" + TOTALS + "}", false},                    // no officer
      {"{" + signups + R"(,"totals":)" + TOTALS + R"(,"officer":"yes"})", false},
      {"{" + signups + R"(,"totals":)" + TOTALS + R"(,"officer":false,"events":[)" +
           qm::replace_all(EVENT, R"("recurringRule":"",)", "") + "]}",
       false},
      {"{" + signups + R"(,"totals":)" + TOTALS + R"(,"officer":false,"events":[)" +
           qm::replace_all(EVENT, R"("recurringRule":"")", R"("recurringRule":null)") + "]}",
       false},
      {"{" + signups + R"(,"officer":false,"totals":)" + qm::replace_all(TOTALS, R"("bench":0)", R"("bench":-1)") + "}",
       false},
      {"{" + signups + R"(,"officer":false,"totals":)" +
           qm::replace_all(TOTALS, R"("total":1)", R"("total":4294967296)") + "}",
       true},
  };
  for (const auto& c : cases) {
    const auto list = decode<qm::raid_signups::RaidSignupList>(c.json);
    // The error is read only when decoding failed; a successful result has none to show.
    EXPECT_EQ(list.ok(), c.ok) << c.json << "\n" << (list ? "" : list.error());
  }
  // Absent events are written as an empty array, so a reader of the answer finds the key either
  // way. The indexes 0 and 6 depend on the table's order: a row put in before them would change
  // what is checked here.
  const auto roster = decode<qm::raid_signups::RaidSignupList>(cases[0].json);
  ASSERT_TRUE(roster);
  EXPECT_NE(qm::json::encode(*roster).find(R"("events":[])"), std::string::npos);
  const auto large = decode<qm::raid_signups::RaidSignupList>(cases[6].json);
  ASSERT_TRUE(large);
  // The value must also arrive whole: cut to 32 bits, 4294967296 would become 0.
  EXPECT_EQ(large->totals.total, 4294967296u);
}

}  // namespace
