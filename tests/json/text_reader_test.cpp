// The pull reader's wording and positions, which reach the user inside load and sync messages.
#include "json/codec.hpp"
#include "json/record.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::json {
namespace {

// The text is a plain char pointer that carries no length, so a case with a NUL byte inside would
// be cut off there.
struct Case {
  const char* text;
  const char* error;
};

// Decodes each text as T and compares the whole message, position included. A text that decodes
// after all ends this call at once, because there is no error to compare, and the later cases of
// the list are then not run. A wrong message is only noted and the loop goes on.
template <class T>
void expect_errors(const std::vector<Case>& cases) {
  for (const Case& each : cases) {
    const auto result = decode<T>(each.text);
    ASSERT_FALSE(result.ok()) << each.text;
    EXPECT_EQ(result.error(), each.error) << each.text;
  }
}

TEST(TextReader, SyntaxErrorsNameThePlaceTheyWereNoticed) {
  expect_errors<Value>({
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"[1,2", "EOF while parsing a list at line 1 column 4"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"nul!", "expected ident at line 1 column 4"},
      {"@", "expected value at line 1 column 1"},
      {"\"\\q\"", "invalid escape at line 1 column 3"},
      {"01", "invalid number at line 1 column 2"},
      {"-x", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.e5", "invalid number at line 1 column 3"},
      {"1e+", "EOF while parsing a value at line 1 column 3"},
      {"1e999", "number out of range at line 1 column 5"},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\ud800x\"", "unexpected end of hex escape at line 1 column 8"},
      {"\"\\u12zz\"", "invalid escape at line 1 column 7"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"[\n  1,\n  2\n  x]", "expected `,` or `]` at line 4 column 3"},
  });
}

// Bad bytes are reported at the closing quote, not where they stand: `"\xc0\xaf"` has its quote at
// column 4. The cases are a byte that never occurs in UTF-8, a lead byte without its continuation,
// an overlong form, an encoded surrogate, and a code point above U+10FFFF.
TEST(TextReader, StringsMustBeValidUtf8) {
  expect_errors<std::string>({
      {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
      {"\"\xc3\"", "invalid unicode code point at line 1 column 3"},
      {"\"\xc0\xaf\"", "invalid unicode code point at line 1 column 4"},
      {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 5"},
      {"\"\xf4\x90\x80\x80\"", "invalid unicode code point at line 1 column 6"},
  });
  // Raw sequences of two, three and four bytes pass through unchanged.
  EXPECT_EQ(*decode<std::string>("\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""), "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  // The two surrogate escapes join into one code point, U+1F600, which is written as four bytes
  // and not as two sequences of three.
  EXPECT_EQ(*decode<std::string>(R"("\u00e9\ud83d\ude00\/\b\f\n\r\t")"), "\xc3\xa9\xf0\x9f\x98\x80/\b\f\n\r\t");
}

// A record with a single key, so that another key in the text is unknown and its value has to be
// read over.
struct Named {
  std::string name;
};

}  // namespace

// A specialization has to stand in a namespace that encloses the template's own, which the unnamed
// namespace does not. That is why it is closed above and opened again below.
template <>
struct Layout<Named> {
  static constexpr std::string_view name = "Named";
  static constexpr auto fields = std::tuple{field("name", &Named::name)};
};

namespace {

// Long strings are read a word at a time: every special byte must be found wherever it stands in
// a word, and a string checked once as a whole keeps its errors where they were.
TEST(TextReader, LongStringsFindEverySpecialByteWhereverItStands) {
  // Forty bytes span several machine words, and the loop runs up to and including 40, so the
  // special byte also lands directly before the closing quote.
  const std::string plain(40, 'x');
  for (std::size_t at = 0; at <= plain.size(); ++at) {
    const std::string before = plain.substr(0, at);
    const std::string after = plain.substr(at);
    // With one extra byte among the 40, the opening quote is column 1, the content fills columns 2
    // to 42, and the closing quote is column 43.
    const std::string column_of_quote = std::to_string(plain.size() + 3);
    EXPECT_EQ(*decode<std::string>("\"" + before + "\\n" + after + "\""), before + "\n" + after) << at;
    EXPECT_EQ(*decode<std::string>("\"" + before + "\xc3\xa9" + after + "\""), before + "\xc3\xa9" + after) << at;
    // The string before the number has to leave the position exact: bracket, quote, `at` bytes,
    // quote, comma and space put the 1 at column at + 6.
    EXPECT_EQ(decode<std::vector<std::string>>("[\"" + before + "\", 1]").error(),
              "invalid type: integer `1`, expected a string at line 1 column " + std::to_string(at + 6))
        << at;
    EXPECT_EQ(decode<std::string>("\"" + before + "\xff" + after + "\"").error(),
              "invalid unicode code point at line 1 column " + column_of_quote)
        << at;
    // The lead byte is cut short by an escape. The escape takes two bytes of the text, so the
    // closing quote moves to column 45.
    EXPECT_EQ(decode<std::string>("\"" + before + "\xc3\\n" + after + "\"").error(),
              "invalid unicode code point at line 1 column " + std::to_string(plain.size() + 5))
        << at;
    // Unlike bad UTF-8, a control character is reported where it stands: after the opening quote
    // and `at` bytes, that is column at + 2.
    EXPECT_EQ(
        decode<std::string>("\"" + before + "\x01" + after + "\"").error(),
        "control character (\\u0000-\\u001F) found while parsing a string at line 1 column " + std::to_string(at + 2))
        << at;
    // Both faults are in one string. The control character is met while scanning, before the UTF-8
    // check at the closing quote, so its message wins although the bad byte comes first. It stands
    // at column 43, where the quote was in the cases above.
    EXPECT_EQ(decode<std::string>("\"" + before + "\xff" + after + "\x01\"").error(),
              "control character (\\u0000-\\u001F) found while parsing a string at line 1 column " + column_of_quote)
        << at;
    // Read over under an unknown key, a string is scanned to its closing quote.
    const auto skipped = decode<Named>("{\"other\":[\"" + before + "\\\"" + after + "\"],\"name\":\"n\"}");
    // If the escaped quote were taken for the end of the string, the rest would not parse. The
    // comparison then shows the error text in place of the name.
    EXPECT_EQ(skipped.ok() ? skipped->name : skipped.error(), "n") << at;
  }
}

// Leaving the UTF-8 check to the caller must change neither the value, here with raw and escaped
// characters mixed, nor the syntax errors.
TEST(TextReader, ATextCheckedByTheCallerDecodesAlike) {
  const std::string text = "{\"a\":\"caf\xc3\xa9 and a long plain run\\u00e9\",\"b\":[\"\xe2\x82\xac\"]}";
  EXPECT_EQ(*decode<Value>(text, Utf8Check::done_by_caller), *decode<Value>(text));
  EXPECT_EQ(decode<Value>("{\"a\":1,}", Utf8Check::done_by_caller).error(), "trailing comma at line 1 column 8");
}

// Scalars are reported after they are read, so `null` gives column 4. Lists and maps are refused
// before their opening bracket is taken, hence column 0. Numbers are printed from the value read
// and not from the text: `2.50` comes back as `2.5`.
TEST(TextReader, WrongKindsNameTheValueMetAndTheExpectation) {
  expect_errors<std::string>({
      {"null", "invalid type: null, expected a string at line 1 column 4"},
      {" 5", "invalid type: integer `5`, expected a string at line 1 column 2"},
      {"-5", "invalid type: integer `-5`, expected a string at line 1 column 2"},
      {"2.50", "invalid type: floating point `2.5`, expected a string at line 1 column 4"},
      {"1e20", "invalid type: floating point `1e20`, expected a string at line 1 column 4"},
      {"true", "invalid type: boolean `true`, expected a string at line 1 column 4"},
      {"[1]", "invalid type: sequence, expected a string at line 1 column 0"},
      {"{}", "invalid type: map, expected a string at line 1 column 0"},
  });
  expect_errors<bool>({{"\"true\"", "invalid type: string \"true\", expected a boolean at line 1 column 6"}});
  expect_errors<std::vector<std::string>>({
      {"\"x\"", "invalid type: string \"x\", expected a sequence at line 1 column 3"},
      {"[\"a\",1]", "invalid type: integer `1`, expected a string at line 1 column 6"},
  });
  expect_errors<std::map<std::string, std::string>>(
      {{"null", "invalid type: null, expected a map at line 1 column 4"}});
}

// A whole number outside the width is an invalid value, while a number with a fraction or exponent
// is an invalid type, even when it is whole like `2.0` or `1e3`. `-0` counts as floating point
// because integers have no negative zero.
TEST(TextReader, IntegersAreCheckedAgainstTheirWidth) {
  EXPECT_EQ(*decode<std::int32_t>("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the plain literal
  // would have a wider type.
  EXPECT_EQ(*decode<std::int32_t>("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(*decode<std::int64_t>("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(*decode<std::int64_t>("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(*decode<std::uint64_t>("18446744073709551615"), UINT64_MAX);
  expect_errors<std::int32_t>({
      {"2147483648", "invalid value: integer `2147483648`, expected i32 at line 1 column 10"},
      {"-2147483649", "invalid value: integer `-2147483649`, expected i32 at line 1 column 11"},
      {"2.0", "invalid type: floating point `2.0`, expected i32 at line 1 column 3"},
      {"1e3", "invalid type: floating point `1000.0`, expected i32 at line 1 column 3"},
      {"-0", "invalid type: floating point `-0.0`, expected i32 at line 1 column 2"},
      {"\"2\"", "invalid type: string \"2\", expected i32 at line 1 column 3"},
  });
  // The two sides fail differently. 9223372036854775808 still fits an unsigned 64-bit integer, so
  // it is an integer out of range; one below the smallest i64 fits neither integer form and is
  // read as floating point, with its digits rounded.
  expect_errors<std::int64_t>({
      {"9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 19"},
      {"-9223372036854775809",
       "invalid type: floating point `-9.223372036854776e18`, expected i64 at line 1 column 20"},
  });
  expect_errors<std::uint32_t>({{"-1", "invalid value: integer `-1`, expected u32 at line 1 column 2"}});
}

// An empty string is a present value, not an absent one. A wrong kind names the inner type as
// expected, without mentioning that null would do.
TEST(TextReader, NullIsAbsentOnlyForOptionalValues) {
  EXPECT_EQ(*decode<std::optional<std::string>>("null"), std::nullopt);
  EXPECT_EQ(*decode<std::optional<std::string>>("\"\""), std::string());
  EXPECT_EQ(*decode<std::optional<bool>>(" null "), std::nullopt);
  expect_errors<std::optional<bool>>({{"1", "invalid type: integer `1`, expected a boolean at line 1 column 1"}});
}

// Builds "[[[...]]]" of the given depth.
std::string nested_arrays(int depth) {
  // A depth of 2 gives `[[]]`, so the opening bracket of level n stands at column n.
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// The limit is noticed at the 128th opening bracket, before any closing one is read, hence column
// 128.
TEST(TextReader, DecodedNestingStopsAt127Levels) {
  EXPECT_TRUE(parse_value(nested_arrays(127)).ok());
  EXPECT_EQ(parse_value(nested_arrays(128)).error(), "recursion limit exceeded at line 1 column 128");
}

// In the first text é takes two columns: the quotes stand at 3 and 6, and the stray 1 at 8. In the
// second, a carriage return with its line feed starts one new line, not two.
TEST(TextReader, LineAndColumnCountBytesFromOne) {
  EXPECT_EQ(decode<std::string>("\n\n  \"\xc3\xa9\" 1").error(), "trailing characters at line 3 column 8");
  EXPECT_EQ(decode<std::vector<std::string>>("[\r\n\"a\",\r\n 7]").error(),
            "invalid type: integer `7`, expected a string at line 3 column 2");
}

}  // namespace
}  // namespace qm::json
