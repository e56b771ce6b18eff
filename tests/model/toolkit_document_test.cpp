// The toolkit document: one decoding contract for the service's answer and the cache file, and
// the compact form that the signature and the cleanup fingerprints hash byte for byte.
#include "model/toolkit_document.hpp"

#include "json/codec.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// One refused document and the exact message its decoding must give. The whole text is compared,
// so a change in wording or in the reported column fails the case.
struct DocumentCase {
  const char* json;
  const char* expected;
};

// Gives `depth` arrays, each inside the one before: 2 yields `[[]]`. A negative depth would turn
// into a huge count in the cast, so callers pass zero or more.
std::string nested_arrays(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ToolkitDocument, EmptyObjectDecodesToTheDefaults) {
  const auto snapshot = decode_toolkit_snapshot("{}");
  ASSERT_TRUE(snapshot.ok()) << snapshot.error();
  // Empty `retiredItems`, `mplusTrashSavedVariables` and `featureGates` are left out, while empty
  // `packages`, `weakauras` and `presets` are still written.
  EXPECT_EQ(
      json::encode(*snapshot),
      R"({"schemaVersion":2,"toolkitId":"default","channel":"stable","version":"0.1.0","revision":0,"publishedAt":"","minAppVersion":"","packages":[],"weakauras":[],"presets":[],"signature":""})");
  // A default stands in only for an absent key: the empty channel stays empty rather than becoming
  // `stable`. Keys match by exact spelling, so both near misses of `toolkitId` are passed over as
  // unknown and the id keeps its default.
  const auto empty_channel = decode_toolkit_snapshot(R"({"channel":"","tool_kit_id":"x","ToolkitId":"y"})");
  EXPECT_EQ(empty_channel->channel, "");
  EXPECT_EQ(empty_channel->toolkit_id, "default");
}

TEST(ToolkitDocument, FailuresNameTheFaultAndItsPlace) {
  // The column shows where reading stopped. A wrong value is reported at its last character (`1.5`
  // fills columns 13 to 15), a repeated field at the closing quote of its second key, before its
  // value is read. Records may also come as arrays in field order: a preset takes nine elements,
  // so the tenth, at column 52, counts as trailing characters. Integers just past the i32 and i64
  // maximum are refused, not wrapped, and `2.0` is no integer.
  const std::vector<DocumentCase> cases = {
      {"null", "invalid type: null, expected struct ToolkitSnapshot at line 1 column 4"},
      {R"({"revision":1.5})", "invalid type: floating point `1.5`, expected i64 at line 1 column 15"},
      {R"({"revision":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 31"},
      {R"({"schemaVersion":2147483648})", "invalid value: integer `2147483648`, expected i32 at line 1 column 27"},
      {R"({"schemaVersion":2.0})", "invalid type: floating point `2.0`, expected i32 at line 1 column 20"},
      {R"({"schemaVersion":"2"})", "invalid type: string \"2\", expected i32 at line 1 column 20"},
      {R"({"channel":"a","channel":"a"})", "duplicate field `channel` at line 1 column 24"},
      {R"({"presets":[{"description":null,"description":"x"}]})", "duplicate field `description` at line 1 column 45"},
      {R"({"presets":[{"id":"a"},5]})",
       "invalid type: integer `5`, expected struct PresetDefinition at line 1 column 24"},
      {R"({"packages":null})", "invalid type: null, expected a sequence at line 1 column 16"},
      {R"({"featureGates":{"boss-tools":3}})", "invalid type: integer `3`, expected a string at line 1 column 31"},
      {R"({"featureGates":null})", "invalid type: null, expected a map at line 1 column 20"},
      {R"({"weakauras":[{"required":"true"}]})",
       "invalid type: string \"true\", expected a boolean at line 1 column 32"},
      {R"({"mplusTrashSavedVariables":[{"content":null}]})",
       "invalid type: null, expected a string at line 1 column 44"},
      {R"({"retiredItems":[{"version":1}]})", "invalid type: integer `1`, expected a string at line 1 column 29"},
      {R"({"presets":[["a","b","c","d","e",null,null,"",null,1]]})", "trailing characters at line 1 column 52"},
      {R"({"retiredItems":[["","","",null,null,"","",[],[],"",null,""]]})", "trailing characters at line 1 column 58"},
      {R"({"weakauras":[["","","",false,"","","","",[],null,""]]})", "trailing characters at line 1 column 51"},
      {R"({} {})", "trailing characters at line 1 column 4"},
      {R"({"packages":[{},]})", "trailing comma at line 1 column 17"},
  };
  for (const DocumentCase& each : cases) {
    const auto snapshot = decode_toolkit_snapshot(each.json);
    // Has to be an ASSERT, because the next line reads the error, which exists only if decoding
    // failed. The mismatch check below is an EXPECT, so one wrong message doesn't hide the others.
    ASSERT_FALSE(snapshot.ok()) << each.json;
    EXPECT_EQ(snapshot.error(), each.expected) << each.json;
  }
}

TEST(ToolkitDocument, GatesAndPayloadsAreNormalised) {
  // A gate named twice is allowed and the later value wins, unlike a repeated field of a record.
  // The last preset is in array form and stops after id and target, leaving its other fields at
  // their defaults.
  const auto snapshot = decode_toolkit_snapshot(
      R"({"featureGates":{"raid-coach":"member","developer":"officer","raid-coach":"officer"},)"
      R"("presets":[{"id":"p","payload":{"b":1e2,"a":{"d":7,"c":[0.0000015,1e16]}}},{"id":"q"},["r","TimelineReminders"]]})");
  ASSERT_TRUE(snapshot.ok()) << snapshot.error();
  EXPECT_EQ(snapshot->feature_gates.size(), 2U);
  EXPECT_EQ(snapshot->feature_gates.at("raid-coach"), "officer");
  // Payload keys come out sorted at each level, whatever order they arrived in. Floats take one
  // spelling (`1e2` becomes `100.0`, `0.0000015` becomes `1.5e-6`) and the integer 7 stays an
  // integer, so equal payloads give equal bytes.
  EXPECT_EQ(
      json::encode(snapshot->presets.at(0)),
      R"({"id":"p","target":"","kind":"","version":"","enforcement":"optional","payload":{"a":{"c":[1.5e-6,1e16],"d":7},"b":100.0}})");
  // An absent payload is written as null, not omitted.
  EXPECT_EQ(json::encode(snapshot->presets.at(1)),
            R"({"id":"q","target":"","kind":"","version":"","enforcement":"optional","payload":null})");
  EXPECT_EQ(snapshot->presets.at(2).target, "TimelineReminders");
  const std::string written = json::encode(*snapshot);
  EXPECT_NE(written.find(R"("presets":[)"), std::string::npos);
  EXPECT_NE(written.find(R"(],"featureGates":{"developer":"officer","raid-coach":"officer"},"signature":"")"),
            std::string::npos);
}

TEST(ToolkitDocument, TheToolkitRecordsOmitWhatTheirRulesSay) {
  EXPECT_EQ(json::encode(*json::decode<RetiredItem>("{}")), R"({"id":"","kind":"","name":""})");
  // Empty `version` and `uids` are dropped, as is a null `notes`, but an empty `replacementId`
  // that was sent is kept. Output follows the record's field order, not the input's.
  EXPECT_EQ(json::encode(*json::decode<RetiredItem>(
                R"({"replacementId":"","reason":"old","id":"x","version":"","uids":[],"notes":null})")),
            R"({"id":"x","kind":"","name":"","reason":"old","replacementId":""})");
  EXPECT_EQ(json::encode(*json::decode<RetiredItem>(R"(["a","addon"])")), R"({"id":"a","kind":"addon","name":""})");
  const auto weakaura = json::decode<RequiredWeakAura>(R"({"category":"QOL","notes":""})");
  EXPECT_EQ(
      json::encode(*weakaura),
      R"({"id":"","name":"","version":"","required":false,"category":"QOL","importString":"","uids":[],"notes":""})");
  // Dropping the category isn't the only difference from the plain form above: `enforcement` is
  // now written even though it is empty.
  EXPECT_EQ(
      json::encode(weakauras_without_category_and_tier({*weakaura})),
      R"([{"id":"","name":"","version":"","required":false,"enforcement":"","importString":"","uids":[],"notes":""}])");
  EXPECT_EQ(json::encode(*json::decode<MplusTrashSavedVariable>(R"({"notes":null})")),
            R"({"id":"","fileName":"","version":"","content":""})");
  RetiredItem escaped;
  escaped.notes = "line\nnext\ttab\x1f/caf\xc3\xa9";
  EXPECT_EQ(json::encode(escaped),
            "{\"id\":\"\",\"kind\":\"\",\"name\":\"\",\"notes\":\"line\\nnext\\ttab\\u001f/caf\xc3\xa9\"}");
}

TEST(ToolkitDocument, NestingLimitCountsFromTheDocument) {
  // The root object, the `presets` array and the preset object already take three levels, so 124
  // arrays reach 127 and pass. One more makes 128 and fails at that bracket: 23 characters of
  // prefix plus 125 gives column 148.
  const auto at_limit = decode_toolkit_snapshot(R"({"presets":[{"payload":)" + nested_arrays(124) + "}]}");
  EXPECT_TRUE(at_limit.ok()) << at_limit.error();
  const auto over = decode_toolkit_snapshot(R"({"presets":[{"payload":)" + nested_arrays(125) + "}]}");
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), "recursion limit exceeded at line 1 column 148");
  // The value of an unknown key is skipped without counting towards the nesting limit.
  EXPECT_TRUE(decode_toolkit_snapshot(R"({"unknown":)" + nested_arrays(5000) + "}").ok());
}

TEST(ToolkitDocument, CacheTextMustBeUtf8AndReadsBackEqual) {
  // The text entry point refuses bad bytes with a message that has no position. The plain decoder
  // below reports them at the closing quote of the string, column 16, one past the bad byte.
  EXPECT_EQ(decode_toolkit_snapshot_text("{\"notes\":\"\xff\"}").error(), "stream did not contain valid UTF-8");
  EXPECT_EQ(decode_toolkit_snapshot("{\"signature\":\"\xff\"}").error(),
            "invalid unicode code point at line 1 column 16");

  // Mixes nested records, an install target in array form, a negative revision and a payload with
  // each kind of JSON value, so that a field lost or altered on the way through the cache shows
  // up.
  const auto snapshot = decode_toolkit_snapshot(R"({
    "schemaVersion": 2, "toolkitId": "marrow", "revision": -3, "publishedAt": "2026-12-01T10:00:00+00:00",
    "packages": [{"id": "core", "download": {"url": "https://cdn.example/core.zip", "sizeBytes": 1024},
                  "installTargets": [{"path": "Core", "expectedFiles": ["Core.toc"], "multiFolder": true}]}],
    "weakauras": [{"id": "wa", "uids": ["u1", "u2"], "required": true}],
    "presets": [{"id": "p", "payload": {"list": [1, -2, 2.5, "x", null, true, {}], "empty": []}}],
    "retiredItems": [{"id": "old", "installTargets": [["addon", "Old"]]}],
    "mplusTrashSavedVariables": [{"id": "m", "fileName": "Trash.lua", "content": "Trash = {}\n"}],
    "featureGates": {"boss-tools": "raider"},
    "signature": "sha256:00"
  })");
  ASSERT_TRUE(snapshot.ok()) << snapshot.error();
  const std::string cache = json::encode_pretty(*snapshot);
  EXPECT_EQ(cache.substr(0, 40), "{\n  \"schemaVersion\": 2,\n  \"toolkitId\": \"");
  // The pretty form ends at the closing brace, with no newline after it.
  EXPECT_EQ(cache.back(), '}');
  const auto reread = decode_toolkit_snapshot_text(cache);
  ASSERT_TRUE(reread.ok()) << reread.error();
  EXPECT_EQ(*reread, *snapshot);
  // Equal records aren't enough: the compact bytes are what gets hashed, so a trip through the
  // indented cache text must leave them identical too.
  EXPECT_EQ(json::encode(*reread), json::encode(*snapshot));
}

}  // namespace
}  // namespace qm
