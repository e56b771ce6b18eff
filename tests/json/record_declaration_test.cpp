// The declaration mechanism's rules that the shared records do not all exercise: required keys,
// second keys, the array form of a record with required keys, and a key derived by a rule.
#include "json/record.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

namespace qm::json {
namespace {

// A backup-index-like record: two keys required, one with a second spelling.
struct IndexEntry {
  std::string install_id;
  std::uint32_t count = 0;
  std::optional<std::string> note;
  bool pinned = false;

  friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};

// A count whose `even` key is derived from it.
struct Tally {
  std::uint32_t count = 0;

  friend bool operator==(const Tally&, const Tally&) = default;
};

constexpr bool is_even(const Tally& tally) { return tally.count % 2 == 0; }

}  // namespace

template <>
struct Layout<IndexEntry> {
  static constexpr std::string_view name = "IndexEntry";
  static constexpr auto fields = std::tuple{
      field("installId", &IndexEntry::install_id).required().alias("install_id"),
      field("count", &IndexEntry::count).required(),
      field("note", &IndexEntry::note, omit_absent),
      field("pinned", &IndexEntry::pinned, only_true),
  };
};

template <>
struct Layout<Tally> {
  static constexpr std::string_view name = "Tally";
  static constexpr auto fields = std::tuple{field("count", &Tally::count), derived("even", &is_even)};
};

namespace {

TEST(RecordDeclaration, RequiredKeysAndSecondSpellings) {
  const auto both = decode<IndexEntry>(R"({"install_id":"a","count":2,"pinned":true})");
  ASSERT_TRUE(both.ok()) << both.error();
  EXPECT_EQ(encode(*both), R"({"installId":"a","count":2,"pinned":true})");
  EXPECT_EQ(decode<IndexEntry>(R"({"count":1})").error(), "missing field `installId` at line 1 column 11");
  EXPECT_EQ(decode<IndexEntry>(R"({"installId":"a","install_id":"a","count":1})").error(),
            "duplicate field `installId` at line 1 column 29");
  EXPECT_EQ(decode_value<IndexEntry>(*parse_value(R"({"installId":"a"})")).error(), "missing field `count`");
}

TEST(RecordDeclaration, ArrayFormWithRequiredKeys) {
  EXPECT_EQ(*decode<IndexEntry>(R"(["a",3])"), (IndexEntry{"a", 3, std::nullopt, false}));
  EXPECT_EQ(*decode<IndexEntry>(R"(["a",3,"n",true])"), (IndexEntry{"a", 3, "n", true}));
  EXPECT_EQ(decode<IndexEntry>(R"(["a"])").error(),
            "invalid length 1, expected struct IndexEntry with 4 elements at line 1 column 5");
  EXPECT_EQ(decode_value<IndexEntry>(*parse_value(R"([])")).error(),
            "invalid length 0, expected struct IndexEntry with 4 elements");
  EXPECT_EQ(decode<IndexEntry>(R"(["a",3,null,false,1])").error(), "trailing characters at line 1 column 19");
  EXPECT_EQ(decode<IndexEntry>(R"(["a",3,null,false,])").error(), "trailing comma at line 1 column 19");
  EXPECT_EQ(decode_value<IndexEntry>(*parse_value(R"(["a",3,null,false,1])")).error(),
            "invalid length 5, expected fewer elements in array");
}

// The rule writes the key from the record as it is; a reader that sends the key back, in either
// form, cannot make the record say otherwise.
TEST(RecordDeclaration, ADerivedKeyIsWrittenByItsRuleAndReadOver) {
  EXPECT_EQ(encode(Tally{3}), R"({"count":3,"even":false})");
  EXPECT_EQ(encode(Tally{4}), R"({"count":4,"even":true})");
  EXPECT_EQ(encode(*decode<Tally>(R"({"count":3,"even":true})")), R"({"count":3,"even":false})");
  EXPECT_EQ(*decode<Tally>(R"([5,"any value"])"), Tally{5});
  EXPECT_EQ(*decode_value<Tally>(*parse_value(R"({"even":[1],"count":7})")), Tally{7});
  EXPECT_EQ(decode<Tally>(R"({"count":1,"even":true,"even":true})").error().find("duplicate field `even`"), 0u);
}

}  // namespace
}  // namespace qm::json
