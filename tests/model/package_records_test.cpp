// The catalogue records: defaults, omissions and messages that manifests, the toolkit signature
// and the status rows depend on.
#include "json/codec.hpp"
#include "model/managed_package.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Both members are borrowed pointers, so the texts they point to must outlive the helper call that
// uses the case.
struct Case {
  const char* json;
  const char* expected;  // the compact form read back, or the error text
};

// Compares the compact form with the expected text, then sends the record through the pretty form
// and back. A failed assertion leaves only this helper, not the test that called it.
template <class T>
void expect_round_trips(const std::vector<Case>& cases) {
  for (const Case& each : cases) {
    const auto read = json::decode<T>(each.json);
    ASSERT_TRUE(read.ok()) << each.json << ": " << read.error();
    EXPECT_EQ(json::encode(*read), each.expected) << each.json;
    // Comparing records shows that leaving a field out of the text loses nothing: reading its
    // absence restores the same value.
    EXPECT_EQ(*json::decode<T>(json::encode_pretty(*read)), *read) << each.json;
  }
}

// Compares the whole error text, including the position, so a change in where the reader stops
// shows up as well.
template <class T>
void expect_failures(const std::vector<Case>& cases) {
  for (const Case& each : cases) {
    const auto read = json::decode<T>(each.json);
    ASSERT_FALSE(read.ok()) << each.json;
    EXPECT_EQ(read.error(), each.expected) << each.json;
  }
}

TEST(PackageRecords, EmptyObjectsGiveTheDefaultRecords) {
  expect_round_trips<PackageSource>(
      {{"{}", R"({"type":"external","url":"","redistributionAllowed":false,"allowUnpinned":false})"}});
  expect_round_trips<InstallTarget>({{"{}", R"({"type":"addon","path":"","expectedFiles":[]})"}});
  // An unknown size is written as null, whereas the absent optional fields of the other records
  // are left out of their text.
  expect_round_trips<PackageDownload>(
      {{"{}",
        R"({"mode":"officialUrl","url":"","fileName":"","sha256":"","sizeBytes":null,"isZip":false,"resolvedAt":""})"}});
  expect_round_trips<ManagedPackage>(
      {{"{}",
        R"({"id":"","name":"","kind":"addon","source":{"type":"external","url":"","redistributionAllowed":false,"allowUnpinned":false},"version":"","required":false,"dependencies":[],"installTargets":[]})"}});
  EXPECT_EQ(*json::decode<ManagedPackage>("{}"), default_managed_package());
  // Records can also be read from an array by position, and an empty array leaves each field at
  // its default.
  EXPECT_EQ(*json::decode<ManagedPackage>("[]"), default_managed_package());
}

TEST(PackageRecords, PresenceRulesPerField) {
  // An optional field that is null disappears from the output, while an empty text is kept. Keys
  // are matched exactly, so "Type" and "file_id" are ignored. In array form the fifth element,
  // "12", becomes fileId.
  expect_round_trips<PackageSource>({
      {R"({"fileId":null,"repository":""})",
       R"({"type":"external","url":"","repository":"","redistributionAllowed":false,"allowUnpinned":false})"},
      {R"({"type":"","Type":"x","file_id":"7"})",
       R"({"type":"","url":"","redistributionAllowed":false,"allowUnpinned":false})"},
      {R"(["githubRepository","https://github.com/o/r","o/r",null,"12",null,true,true])",
       R"({"type":"githubRepository","url":"https://github.com/o/r","repository":"o/r","fileId":"12","redistributionAllowed":true,"allowUnpinned":true})"},
  });
  // The multiFolder flag is written only when true, so a given false vanishes from the output.
  expect_round_trips<InstallTarget>({
      {R"({"multiFolder":false})", R"({"type":"addon","path":"","expectedFiles":[]})"},
      {R"({"multiFolder":true,"addon_folder":"x","addonFolder":"A"})",
       R"({"type":"addon","path":"","addonFolder":"A","expectedFiles":[],"multiFolder":true})"},
  });
  // The size is a signed 64-bit number: -1 is taken as it is, and the second value is the largest
  // that fits.
  expect_round_trips<PackageDownload>({
      {R"({"sizeBytes":-1})",
       R"({"mode":"officialUrl","url":"","fileName":"","sha256":"","sizeBytes":-1,"isZip":false,"resolvedAt":""})"},
      {R"({"sizeBytes":9223372036854775807})",
       R"({"mode":"officialUrl","url":"","fileName":"","sha256":"","sizeBytes":9223372036854775807,"isZip":false,"resolvedAt":""})"},
  });
  // A package writes its source object even when none was given, so the three expected texts below
  // share this default.
  const char* source = R"("source":{"type":"external","url":"","redistributionAllowed":false,"allowUnpinned":false})";
  // The expected texts are temporaries whose c_str() pointers stay valid only until this whole
  // call ends. Moving the list into a named variable first would leave those pointers dangling. An
  // empty tier is left out, unlike empty notes or an empty sha256, which are written.
  expect_round_trips<ManagedPackage>({
      {R"({"tier":"","notes":"","sha256":"","requiredInterface":2147483647})",
       (std::string(R"({"id":"","name":"","kind":"addon",)") + source +
        R"(,"version":"","requiredInterface":2147483647,"sha256":"","required":false,"dependencies":[],"installTargets":[],"notes":""})")
           .c_str()},
      {R"({"notes":null,"download":null,"tier":"raider","Kind":"x","required_interface":3})",
       (std::string(R"({"id":"","name":"","kind":"addon",)") + source +
        R"(,"version":"","required":false,"dependencies":[],"installTargets":[],"tier":"raider"})")
           .c_str()},
      {R"(["core","Core"])", (std::string(R"({"id":"core","name":"Core","kind":"addon",)") + source +
                              R"(,"version":"","required":false,"dependencies":[],"installTargets":[]})")
                                 .c_str()},
  });
}

TEST(PackageRecords, WrongKindsNullsAndLimits) {
  // Fields such as kind, source and the lists may be absent but not null. The interface number is
  // a signed 32-bit value, so 2147483648 is one too many, and neither 1.5 nor the text "1" is
  // converted. Thirteen elements fill a package in array form; the fourteenth is refused at column
  // 57, where it starts.
  expect_failures<ManagedPackage>({
      {R"({"kind":null})", "invalid type: null, expected a string at line 1 column 12"},
      {R"({"source":null})", "invalid type: null, expected struct PackageSource at line 1 column 14"},
      {R"({"dependencies":null})", "invalid type: null, expected a sequence at line 1 column 20"},
      {R"({"installTargets":null})", "invalid type: null, expected a sequence at line 1 column 22"},
      {R"({"download":5})", "invalid type: integer `5`, expected struct PackageDownload at line 1 column 13"},
      {R"({"requiredInterface":2147483648})", "invalid value: integer `2147483648`, expected i32 at line 1 column 31"},
      {R"({"requiredInterface":1.5})", "invalid type: floating point `1.5`, expected i32 at line 1 column 24"},
      {R"({"requiredInterface":"1"})", "invalid type: string \"1\", expected i32 at line 1 column 24"},
      {R"({"required":"true"})", "invalid type: string \"true\", expected a boolean at line 1 column 18"},
      {R"({"id":"a","id":"a"})", "duplicate field `id` at line 1 column 14"},
      {"{\"installTargets\":[{\"expectedFiles\":[1]}]}",
       "invalid type: integer `1`, expected a string at line 1 column 38"},
      {R"(["","","addon",{},"",null,null,false,[],[],null,"",null,1])", "trailing characters at line 1 column 57"},
      {"\"core\"", "invalid type: string \"core\", expected struct ManagedPackage at line 1 column 6"},
  });
  // A number is not turned into text for projectId. The array form takes eight elements, so the
  // ninth is refused at its first character, column 33.
  expect_failures<PackageSource>({
      {R"({"projectId":123})", "invalid type: integer `123`, expected a string at line 1 column 16"},
      {R"({"url":"a","url":"b"})", "duplicate field `url` at line 1 column 16"},
      {R"({"type":null})", "invalid type: null, expected a string at line 1 column 12"},
      {R"(["a","","","","","",false,false,true])", "trailing characters at line 1 column 33"},
  });
  // The first number is one above the signed 64-bit limit. A value of 1.0 is refused because it is
  // written as floating point, although it is whole.
  expect_failures<PackageDownload>({
      {R"({"sizeBytes":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 32"},
      {R"({"sizeBytes":1.0})", "invalid type: floating point `1.0`, expected i64 at line 1 column 16"},
      {R"({"sizeBytes":"1024"})", "invalid type: string \"1024\", expected i64 at line 1 column 19"},
  });
  expect_failures<InstallTarget>(
      {{R"({"expectedFiles":null})", "invalid type: null, expected a sequence at line 1 column 21"}});
}

// A value that is already parsed has no line or column, so the messages end without a position.
// The array is also complete by then, so the error names its full length, 14 or 9, instead of
// speaking of trailing characters.
TEST(PackageRecords, ParsedValuesReadTheSameWithoutPosition) {
  const auto too_long = json::parse_value(R"(["","","addon",{},"",null,null,false,[],[],null,"",null,1])");
  EXPECT_EQ(json::decode_value<ManagedPackage>(*too_long).error(),
            "invalid length 14, expected fewer elements in array");
  const auto nine = json::parse_value(R"(["a","","","","","",false,false,true])");
  EXPECT_EQ(json::decode_value<PackageSource>(*nine).error(), "invalid length 9, expected fewer elements in array");
  const auto bad_kind = json::parse_value(R"({"kind":null})");
  EXPECT_EQ(json::decode_value<ManagedPackage>(*bad_kind).error(), "invalid type: null, expected a string");
  // Array and object forms can be mixed at different depths: the inner array fills the type and
  // path of an install target. The result has to equal the one decoded straight from the text.
  const auto good = json::parse_value(R"({"id":"x","installTargets":[["addon","X"]],"download":{"isZip":true}})");
  const auto package = json::decode_value<ManagedPackage>(*good);
  ASSERT_TRUE(package.ok()) << package.error();
  EXPECT_EQ(*package,
            *json::decode<ManagedPackage>(R"({"id":"x","installTargets":[["addon","X"]],"download":{"isZip":true}})"));
  EXPECT_EQ(package->install_targets.at(0).path, "X");
}

TEST(PackageRecords, PrettyFormNestsTwoSpacesPerLevel) {
  ManagedPackage package;
  package.id = "core";
  package.install_targets.push_back(InstallTarget{"addon", "Core", std::nullopt, std::nullopt, {"Core.toc"}, false});
  // Empty lists stay on one line as [], while filled ones put each element on its own line. The
  // fields left as nullopt and the false multi-folder flag do not appear, and no newline follows
  // the last brace.
  EXPECT_EQ(json::encode_pretty(package),
            "{\n"
            "  \"id\": \"core\",\n"
            "  \"name\": \"\",\n"
            "  \"kind\": \"addon\",\n"
            "  \"source\": {\n"
            "    \"type\": \"external\",\n"
            "    \"url\": \"\",\n"
            "    \"redistributionAllowed\": false,\n"
            "    \"allowUnpinned\": false\n"
            "  },\n"
            "  \"version\": \"\",\n"
            "  \"required\": false,\n"
            "  \"dependencies\": [],\n"
            "  \"installTargets\": [\n"
            "    {\n"
            "      \"type\": \"addon\",\n"
            "      \"path\": \"Core\",\n"
            "      \"expectedFiles\": [\n"
            "        \"Core.toc\"\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}");
}

}  // namespace
}  // namespace qm
