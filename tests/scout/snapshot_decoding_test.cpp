// Decoding the applicant snapshot line the companion add-on copies: the envelope's faults, and
// the lenient reading of everything inside.
#include "scout/snapshot_decoding.hpp"

#include "common/text/text.hpp"
#include "fake-service/base64_encode.hpp"
#include "json/codec.hpp"
#include "scout/base64_decode.hpp"
#include "scout/realm_region.hpp"

#include <gtest/gtest.h>

namespace {

using fake_service::base64_encode;

// Folds success and failure into one string, so that a table row can expect either.
std::string decoded(std::string_view text) {
  const auto snapshot = qm::scout::decode_scout_snapshot(text);
  return snapshot ? qm::json::encode(*snapshot) : "error: " + snapshot.error();
}

const std::string MINIMAL = R"({"sessionId":"s1"})";
// What a snapshot holding nothing but its session id decodes to. The absent region becomes "US"
// and the absent keystone level null, while the lists stay empty.
const std::string MINIMAL_JSON =
    R"({"sessionId":"s1","region":"US","keystoneLevel":null,"seq":0,"sessionClosed":false,"seenAt":0,)"
    R"("applicants":[],"groupMembers":[]})";

TEST(SnapshotDecoding, Envelope) {
  const std::string body = base64_encode(MINIMAL);  // 18 bytes: no padding either way
  const std::string padded = base64_encode(R"({"sessionId":"s12"})");
  const std::string unpadded = base64_encode(R"({"sessionId":"s12"})", false);
  // The text is 19 bytes, one more than a multiple of three, so its padded form ends in two "=".
  // If both forms were equal, the unpadded row would test nothing.
  ASSERT_NE(padded, unpadded);
  const std::string s12 = qm::replace_all(MINIMAL_JSON, R"("s1")", R"("s12")");
  // The checks run in order: prefix, base64, JSON, session id. Blanks are allowed around the text
  // and after the prefix but not inside the base64. Faulty symbols are given as decimal character
  // codes, with offsets counted from the start of the base64: "_" in "ab_c" is symbol 95 at offset
  // 2. "YR" fails because two symbols carry 12 bits for one byte, and the four left over are not
  // zero.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"ZAZUV1:" + body, MINIMAL_JSON},
      {" \n ZAZUV1: \r\n" + body + "\n\t", MINIMAL_JSON},
      {"RID2:" + body, MINIMAL_JSON},
      {"ZAZUV1:" + padded, s12},
      {"ZAZUV1:" + unpadded, s12},
      {"zazuv1:" + body, "error: Snapshot is missing the ZAZUV1: prefix."},
      {"RID", "error: Snapshot is missing the ZAZUV1: prefix."},
      {body, "error: Snapshot is missing the ZAZUV1: prefix."},
      {"ZAZUV1:" + body.substr(0, 4) + "-" + body.substr(5),
       "error: Snapshot is not valid base64: Invalid symbol 45, offset 4."},
      {"ZAZUV1:ab_c", "error: Snapshot is not valid base64: Invalid symbol 95, offset 2."},
      {"ZAZUV1:ab c", "error: Snapshot is not valid base64: Invalid symbol 32, offset 2."},
      {"ZAZUV1:YQ=b", "error: Snapshot is not valid base64: Invalid symbol 61, offset 2."},
      {"ZAZUV1:YWJj=", "error: Snapshot is not valid base64: Invalid padding"},
      {"ZAZUV1:YWJjZ", "error: Snapshot is not valid base64: Invalid input length: 5"},
      {"ZAZUV1:YR", "error: Snapshot is not valid base64: Invalid last symbol 82, offset 1."},
      {"ZAZUV1:", "error: Snapshot is not valid JSON: "},
      {"ZAZUV1:" + base64_encode("{\"sessionId\":"), "error: Snapshot is not valid JSON: "},
      {"ZAZUV1:" + base64_encode(R"({"sessionId":7})"), "error: Snapshot missing sessionId."},
      {"ZAZUV1:" + base64_encode(R"(["s1"])"), "error: Snapshot missing sessionId."},
      {"ZAZUV1:" + base64_encode(R"({"seq":1})"), "error: Snapshot missing sessionId."},
      {"ZAZUV1:" + base64_encode(R"({"sessionId":""})"), qm::replace_all(MINIMAL_JSON, R"("s1")", R"("")")},
  };
  for (const auto& c : cases) {
    const std::string answer = decoded(c.text);
    // An expected text ending in ": " marks a row where the JSON reader's own message follows. Its
    // wording is left open, but it must state a position.
    if (c.expected.ends_with(": ")) {
      EXPECT_TRUE(answer.starts_with(c.expected) && answer.find(" at line ") != std::string::npos) << c.text << "\n"
                                                                                                   << answer;
    } else {
      EXPECT_EQ(answer, c.expected) << c.text;
    }
  }
}

TEST(SnapshotDecoding, FieldsTakeTheirDefaultsInsteadOfFailing) {
  // Nearly every level holds a value of the wrong type, such as a fractional level, "yes" for a
  // flag, and a number, a string and a null where objects belong.
  const std::string document = R"({"sessionId":"s","region":"","keystoneLevel":12.5,"seq":4,"sessionClosed":"yes",)"
                               R"("seenAt":1700000000,"extra":{},"applicants":[7,{"applicantId":3,"status":"invited",)"
                               R"("members":[{"fullName":"Ana-Azralon","realmSlug":"Quel'Thalas","classFile":"MAGE",)"
                               R"("specId":63,"role":"DAMAGER","itemLevel":645.5},"x"]}],)"
                               R"("groupMembers":[{"fullName":"Me","specId":"62"},null]})";
  // Entries that are not objects become blank records instead of being dropped, so the lists keep
  // their length. The empty region stays empty, because "US" stands in for an absent one. A bad
  // specId reads as 0 for an applicant's member but as null for a group member, and realmRegion is
  // left out when the realm is not in the lists.
  EXPECT_EQ(decoded("RID2:" + base64_encode(document)),
            R"({"sessionId":"s","region":"","keystoneLevel":null,"seq":4,"sessionClosed":false,"seenAt":1700000000,)"
            R"("applicants":[{"applicantId":0,"status":"unknown","members":[]},{"applicantId":3,"status":"invited",)"
            R"("members":[{"fullName":"Ana-Azralon","realmSlug":"Quel'Thalas","region":"US","realmRegion":"LATAM",)"
            R"("classFile":"MAGE","specId":63,"role":"DAMAGER","itemLevel":0},{"fullName":"","realmSlug":"",)"
            R"("region":"US","classFile":"","specId":0,"role":"","itemLevel":0}]}],)"
            R"("groupMembers":[{"fullName":"Me","realmSlug":"","classFile":"","role":"","specId":null},)"
            R"({"fullName":"","realmSlug":"","classFile":"","role":"","specId":null}]})");

  const auto keystone = [](const std::string& value) {
    return decoded("ZAZUV1:" + base64_encode(R"({"sessionId":"s","keystoneLevel":)" + value + "}"));
  };
  EXPECT_NE(keystone("12").find(R"("keystoneLevel":12,)"), std::string::npos);
  // 12.0 and 1e1 are whole in value but not written as integers. The last number is 2^63, one more
  // than a signed 64-bit integer can hold.
  for (const std::string value : {"\"12\"", "12.0", "1e1", "9223372036854775808"}) {
    EXPECT_NE(keystone(value).find(R"("keystoneLevel":null,)"), std::string::npos) << value;
  }
  EXPECT_NE(keystone("-3").find(R"("keystoneLevel":-3,)"), std::string::npos);
  // An object in the place of the list counts as an empty list, and the rest of the snapshot is
  // still read.
  EXPECT_NE(decoded("ZAZUV1:" + base64_encode(R"({"sessionId":"s","applicants":{"a":1}})")).find(R"("applicants":[])"),
            std::string::npos);
}

TEST(RealmRegion, FromTheStatedValueOrTheRealmLists) {
  // A stated region wins over the realm lists and is trimmed but keeps its case, so " eu " gives
  // "eu". A blank one counts as not stated, and "azralon" is then looked up. A realm in neither
  // list gives no value.
  const struct {
    std::optional<std::string> stated;
    std::string realm;
    std::optional<std::string> region;
  } cases[] = {
      {std::nullopt, "Quel'Thalas", "LATAM"},
      {std::nullopt, "Tol Barad", "LATAM"},
      {std::nullopt, "Jubei\u2019Thos", "OCE"},
      {std::nullopt, "frostmourne", "OCE"},
      {std::nullopt, "Tol  Barad", std::nullopt},
      {std::nullopt, "stormrage", std::nullopt},
      {std::nullopt, "", std::nullopt},
      {" eu ", "stormrage", "eu"},
      {"  ", "azralon", "LATAM"},
      {"oce", "", "oce"},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::scout::realm_region_of(c.stated, c.realm), c.region) << c.realm;
  // Apostrophes vanish, letters are lowercased, and each blank, the no-break space included,
  // becomes a hyphen of its own. That is why "Tol  Barad" with two blanks finds no realm above.
  EXPECT_EQ(qm::scout::normalize_realm_slug("Kel'Thuzad \u00A0x"), "kelthuzad--x");
}

TEST(Base64, PaddingModes) {
  EXPECT_EQ(*qm::scout::decode_base64("YWI=", qm::scout::Base64Padding::canonical), "ab");
  // The canonical mode wants exactly the padding the length calls for: "YWI" needs one "=", so
  // none and two are both refused.
  EXPECT_EQ(qm::scout::decode_base64("YWI", qm::scout::Base64Padding::canonical).error(), "Invalid padding");
  EXPECT_EQ(*qm::scout::decode_base64("YWI", qm::scout::Base64Padding::none), "ab");
  EXPECT_EQ(qm::scout::decode_base64("YWI==", qm::scout::Base64Padding::canonical).error(), "Invalid padding");
  // Three symbols carry 18 bits for two bytes. "J" stands for 9, binary 001001, and its last two
  // bits must be zero; "I", which is 8, passes above.
  EXPECT_EQ(qm::scout::decode_base64("YWJ=", qm::scout::Base64Padding::canonical).error(),
            "Invalid last symbol 74, offset 2.");
  EXPECT_EQ(*qm::scout::decode_base64("", qm::scout::Base64Padding::canonical), "");
}

}  // namespace
