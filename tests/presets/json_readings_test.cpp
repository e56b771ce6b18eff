/*
 * Pins how loosely typed preset JSON is turned into integers, numbers and display texts, and what
 * canonical texts and managed block markers look like. Mostly a JSON text is parsed by json_of,
 * handed to one reading function and compared with a fixed result. An unreadable number gives no
 * value, while an unreadable text gives the caller's fallback.
 */
#include "presets/json_readings.hpp"

#include "common/text/canonical_json.hpp"
#include "preset_fixture.hpp"
#include "presets/managed_block.hpp"
#include "support/scoped_locale.hpp"

#include <cmath>
#include <optional>

namespace presets_tests {
namespace {

using qm::presets::json_as_integer;
using qm::presets::json_as_number;
using qm::presets::json_value_text;

TEST(JsonReadings, IntegersFromNumbersAndTexts) {
  const struct {
    const char* json;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"42", 42},
      {"-7", -7},
      {R"(" 42 ")", 42},
      {R"("+42")", 42},
      {R"("-0")", 0},
      {"9223372036854775807", 9223372036854775807},
      {"9223372036854775808", std::nullopt},
      {R"("9223372036854775808")", std::nullopt},
      {"12.0", std::nullopt},
      {R"("4.0")", std::nullopt},
      {R"("1e3")", std::nullopt},
      {R"("+")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("+-5")", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(json_as_integer(json_of(c.json)), c.expected) << c.json;
}

TEST(JsonReadings, NumbersFromNumbersAndTexts) {
  EXPECT_EQ(json_as_number(json_of(R"("12.5")")), 12.5);
  EXPECT_EQ(json_as_number(json_of(R"(" -2.5e1 ")")), -25.0);
  EXPECT_EQ(json_as_number(json_of(R"(".5")")), 0.5);
  EXPECT_EQ(json_as_number(json_of("7")), 7.0);
  EXPECT_EQ(json_as_number(json_of(R"("Infinity")")), INFINITY);
  EXPECT_EQ(json_as_number(json_of(R"("-inf")")), -INFINITY);
  // Too large for a double, so it reads as infinity rather than as unreadable.
  EXPECT_EQ(json_as_number(json_of(R"("1e400")")), INFINITY);
  const std::optional<double> nan = json_as_number(json_of(R"("NaN")"));
  ASSERT_TRUE(nan);
  // NaN equals nothing, itself included, so it cannot be compared like the others.
  EXPECT_TRUE(std::isnan(*nan));
  for (const char* unreadable :
       {R"("abc")", R"("")", R"(".")", R"("1e")", R"("0x10")", R"("1 2")", "true", "null", "{}"}) {
    EXPECT_EQ(json_as_number(json_of(unreadable)), std::nullopt) << unreadable;
  }
}

// The toolkit's numbers are JSON's: a desktop with a decimal comma reads them as the C locale does.
TEST(JsonReadings, NumberTextsReadTheSameInEveryPlayersLocale) {
  const struct {
    const char* json;
    double expected;
  } cases[] = {
      {R"(" 2.5 ")", 2.5},      {R"("0.5")", 0.5},      {R"("5.")", 5.0},
      {R"("1e400")", INFINITY}, {R"("-1e-400")", -0.0}, {"2.5", 2.5},
  };
  // A locale with a decimal comma could otherwise stop reading "2.5" at the point and give 2.
  for (const char* locale : test_support::kPlayerLocales) {
    const test_support::ScopedLocale in(locale);
    ASSERT_TRUE(in.taken()) << locale << " is not installed; scripts/setup generates it";
    for (const auto& c : cases) {
      const std::optional<double> read = json_as_number(json_of(c.json));
      ASSERT_TRUE(read) << locale << " " << c.json;
      EXPECT_EQ(*read, c.expected) << locale << " " << c.json;
      // "-1e-400" is too small for a double and becomes -0.0, which equals 0.0, so the sign needs
      // its own check.
      EXPECT_EQ(std::signbit(*read), std::signbit(c.expected)) << locale << " " << c.json;
    }
    EXPECT_EQ(qm::presets::conflict_window_seconds(json_of(R"({"conflictWindowSeconds":" 2.5 "})")), 2.5) << locale;
  }
}

TEST(JsonReadings, ValueTextsFallBackForBlankAndOtherKinds) {
  const qm::json::Value blank = json_of(R"("   ")");
  EXPECT_EQ(json_value_text(&blank, "Default profile"), "Default profile");
  const qm::json::Value three = json_of("3");
  EXPECT_EQ(json_value_text(&three, "?"), "3");
  const qm::json::Value float_three = json_of("3.0");
  // The number keeps its written form: 3.0 does not shorten to 3.
  EXPECT_EQ(json_value_text(&float_three, "?"), "3.0");
  const qm::json::Value padded = json_of(R"("  Mythic ")");
  EXPECT_EQ(json_value_text(&padded, "?"), "Mythic");
  const qm::json::Value flag = json_of("false");
  EXPECT_EQ(json_value_text(&flag, "?"), "false");
  const qm::json::Value list = json_of("[1]");
  EXPECT_EQ(json_value_text(&list, "?"), "?");
  // A null pointer stands for a missing member and gives the fallback, so callers can pass a
  // lookup result directly.
  EXPECT_EQ(json_value_text(nullptr, "?"), "?");
}

TEST(CanonicalText, SortsMembersAndQuotesTexts) {
  // Both member orders must give the same text, so equal values can be compared as texts; the
  // order inside the array is kept.
  EXPECT_EQ(qm::canonical_json_text(json_of(R"({"b":[1,2.5],"a":"x"})")), R"({"a":"x","b":[1,2.5]})");
  EXPECT_EQ(qm::canonical_json_text(json_of(R"({"a":"x","b":[1,2.5]})")), R"({"a":"x","b":[1,2.5]})");
  EXPECT_EQ(qm::canonical_json_text(json_of(R"("tab\t\"q\"\u00a0")")), "\"tab\\t\\\"q\\\"\\u{a0}\"");
  EXPECT_EQ(qm::canonical_json_text(json_of("{}")), "{}");
  EXPECT_EQ(qm::canonical_json_text(json_of("[]")), "[]");
}

TEST(ManagedBlock, MarkerLinesPutLineBreaksAsBlanks) {
  EXPECT_EQ(qm::presets::managed_block_start("raid-notes"), "-- >>> Quillmarrow managed config: raid-notes");
  // Carriage return and line feed each become one blank, hence two between a and b, and the marker
  // stays on a single line.
  EXPECT_EQ(qm::presets::managed_block_end("a\r\nb"), "-- <<< Quillmarrow managed config: a  b");
}

}  // namespace
}  // namespace presets_tests
