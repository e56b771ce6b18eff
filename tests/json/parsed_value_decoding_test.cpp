// Typed items read out of a parsed value: how command arguments are checked, so the messages are
// the ones the page shows after "invalid args".
#include "json/codec.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::json {
namespace {

// Returns the message from decoding the JSON text as T. If decoding succeeds by mistake, that is
// recorded and an empty string comes back, so the caller's comparison fails too instead of asking
// a good result for its error.
template <class T>
std::string failure(const char* json) {
  const auto parsed = parse_value(json);
  EXPECT_TRUE(parsed.ok()) << json;
  const auto result = decode_value<T>(*parsed);
  EXPECT_FALSE(result.ok()) << json;
  return result.ok() ? std::string() : result.error();
}

// The text is parsed before it is decoded, so the messages must name the value met and the type
// wanted, with no line or column.
TEST(ParsedValueDecoding, WrongKindsAndRangesCarryNoPosition) {
  EXPECT_EQ(failure<std::string>("null"), "invalid type: null, expected a string");
  EXPECT_EQ(failure<std::string>("5"), "invalid type: integer `5`, expected a string");
  EXPECT_EQ(failure<std::string>("[]"), "invalid type: sequence, expected a string");
  EXPECT_EQ(failure<std::string>("{}"), "invalid type: map, expected a string");
  EXPECT_EQ(failure<std::uint32_t>("-1"), "invalid value: integer `-1`, expected u32");
  // One above the largest 32-bit unsigned value. An integer out of range is an "invalid value",
  // whereas 2.5 below is the wrong kind of number and so an "invalid type".
  EXPECT_EQ(failure<std::uint32_t>("4294967296"), "invalid value: integer `4294967296`, expected u32");
  EXPECT_EQ(failure<std::uint32_t>("2.5"), "invalid type: floating point `2.5`, expected u32");
  EXPECT_EQ(failure<std::int64_t>("\"12\""), "invalid type: string \"12\", expected i64");
  EXPECT_EQ(failure<std::vector<std::string>>("\"x\""), "invalid type: string \"x\", expected a sequence");
  // The first item is fine, so the message describes the offending item and not the sequence
  // around it.
  EXPECT_EQ(failure<std::vector<std::string>>("[\"a\",false]"), "invalid type: boolean `false`, expected a string");
  EXPECT_EQ(failure<bool>("\"yes\""), "invalid type: string \"yes\", expected a boolean");
  // Only null may stand for an absent optional; anything else is checked against the inner type,
  // which the message names.
  EXPECT_EQ(failure<std::optional<bool>>("0"), "invalid type: integer `0`, expected a boolean");
  // The value met is shown with control characters escaped for people.
  EXPECT_EQ(failure<std::int64_t>("\"tab\\there\\u001b\""), "invalid type: string \"tab\\there\\u{1b}\", expected i64");
}

TEST(ParsedValueDecoding, AcceptedValues) {
  // A default-constructed Value counts as null and gives an empty optional.
  EXPECT_EQ(*decode_value<std::optional<std::string>>(Value()), std::nullopt);
  EXPECT_EQ(*decode_value<std::optional<bool>>(Value(true)), true);
  // The upper limit itself is accepted, the counterpart of the refused 4294967296 above.
  EXPECT_EQ(*decode_value<std::uint32_t>(Value(4294967295u)), 4294967295u);
  EXPECT_EQ(*decode_value<std::int64_t>(Value(-5)), -5);
  EXPECT_EQ(*decode_value<std::vector<std::string>>(*parse_value(R"(["a","b"])")),
            (std::vector<std::string>{"a", "b"}));
  // Decoding to Value hands over the tree as it is, and the two texts compare equal because key
  // order in the source does not matter.
  EXPECT_EQ(*decode_value<Value>(*parse_value(R"({"b":1,"a":[null]})")), *parse_value(R"({"a":[null],"b":1})"));
}

}  // namespace
}  // namespace qm::json
