// Free JSON values: the normalised tree and its written forms, which feed the toolkit signature.
#include "json/codec.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::json {
namespace {

TEST(FreeValue, ObjectsComeOutSortedAtEveryDepthWithTheLastDuplicateKept) {
  // The key "a" appears twice at the top level, first as 1 and then as 3, and only the 3 survives.
  // The object inside the array is sorted too.
  const auto value = parse_value(R"({"z":{"b":1,"a":[{"y":0,"x":0}]},"a":1,"m":2,"a":3})");
  ASSERT_TRUE(value.ok()) << value.error();
  EXPECT_EQ(encode(*value), R"({"a":3,"m":2,"z":{"a":[{"x":0,"y":0}],"b":1}})");
  // Byte order, not letter order: upper case sorts before lower case, and UTF-8 after ASCII.
  EXPECT_EQ(encode(*parse_value("{\"b\":0,\"\xc3\xa9\":0,\"B\":0,\"a\":0}")),
            "{\"B\":0,\"a\":0,\"b\":0,\"\xc3\xa9\":0}");
}

TEST(FreeValue, NumbersKeepTheirKindAndShortestForm) {
  // Integers stay exact across the signed and unsigned 64-bit ranges; one step beyond either end
  // they become floating point, as 18446744073709551616 does. "-0" becomes floating point as well,
  // since an integer cannot hold the sign. Exponents begin at 1e16 upwards and at 1e-6 downwards,
  // and 1e-400 underflows to 0.0.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"5", "5"},
      {"5.0", "5.0"},
      {"-7", "-7"},
      {"-0", "-0.0"},
      {"0.1", "0.1"},
      {"2.50", "2.5"},
      {"1e2", "100.0"},
      {"123456789012345.6", "123456789012345.6"},
      {"1e15", "1000000000000000.0"},
      {"1e16", "1e16"},
      {"1.5e300", "1.5e300"},
      {"0.00001", "0.00001"},
      {"0.000001", "1e-6"},
      {"-1.25e-7", "-1.25e-7"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "1.8446744073709552e19"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"-9223372036854775809", "-9.223372036854776e18"},
      {"1e-400", "0.0"},
  };
  for (const auto& [text, written] : cases) {
    const auto value = parse_value(text);
    ASSERT_TRUE(value.ok()) << text << ": " << value.error();
    EXPECT_EQ(encode(*value), written) << text;
    // Reading the written form back must give an equal value, so no digits or number kind may be
    // lost in writing.
    EXPECT_EQ(*parse_value(encode(*value)), *value) << text;
  }
  // Kind is part of equality: an integer 5 and a floating point 5.0 differ.
  EXPECT_NE(*parse_value("5"), *parse_value("5.0"));
  EXPECT_EQ(*parse_value("5"), Value(5));
}

TEST(FreeValue, PrettyFormIndentsTwoSpacesAndKeepsEmptyContainersShut) {
  // Keys are given out of order to show that the pretty form is sorted as well, while array items
  // keep their order.
  const auto value = parse_value(R"({"list":[1,{"k":"v"}],"empty":[],"none":{},"n":null})");
  EXPECT_EQ(encode_pretty(*value),
            "{\n"
            "  \"empty\": [],\n"
            "  \"list\": [\n"
            "    1,\n"
            "    {\n"
            "      \"k\": \"v\"\n"
            "    }\n"
            "  ],\n"
            "  \"n\": null,\n"
            "  \"none\": {}\n"
            "}");
  EXPECT_EQ(*parse_value(encode_pretty(*value)), *value);
}

TEST(FreeValue, MemberLookup) {
  const auto value = parse_value(R"({"retailPath":"/games/wow","force":null})");
  // Fatal on purpose, because the next line dereferences the pointer.
  ASSERT_NE(value->find("retailPath"), nullptr);
  EXPECT_EQ(*value->find("retailPath"), Value("/games/wow"));
  // A member that is present but null is found, unlike a missing one, which gives a null pointer.
  // Looking in a value that is not an object also gives a null pointer.
  EXPECT_TRUE(value->find("force")->is_null());
  EXPECT_EQ(value->find("missing"), nullptr);
  EXPECT_EQ(Value("text").find("x"), nullptr);
}

}  // namespace
}  // namespace qm::json
