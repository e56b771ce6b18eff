// Long texts and large values of an answer cross once: later answers name the ones the page
// holds, and nothing that could be mistaken for a name is ever put in an answer's place.
#include "shell/held_texts.hpp"

#include "json/codec.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>

namespace {

using namespace qm::shell;

std::string long_text(char fill) { return std::string(kHeldTextMinBytes, fill); }

// The names the reply refers to in place of long literals (or with `marker`, of values), in order.
std::vector<std::string> named(const std::string& reply, std::string_view marker = kHeldTextMarker) {
  std::vector<std::string> names;
  const std::regex reference(std::regex_replace(std::string(marker), std::regex(R"(\\)"), R"(\\)") + "([0-9]+)");
  for (std::sregex_iterator it(reply.begin(), reply.end(), reference), end; it != end; ++it) names.push_back((*it)[1]);
  return names;
}

TEST(HeldTexts, LongLiteralsAreNamedAndSentOnlyToAPageThatLacksThem) {
  const std::string a = long_text('a'), b = "x\\\"" + long_text('b');  // an escaped quote inside
  const std::string answer = R"({"z":")" + a + R"(","list":[")" + b + R"(","short",")" + a + R"("],"n":1})";

  const std::string first = answer_with_held_texts(answer, {});
  const std::vector<std::string> names = named(first);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], names[2]);
  EXPECT_NE(names[0], names[1]);
  const std::string answer_part = R"({"z":"\u0000held:)" + names[0] + R"(","list":["\u0000held:)" + names[1] +
                                  R"(","short","\u0000held:)" + names[0] + R"("],"n":1})";
  EXPECT_EQ(first, "[{\"" + names[0] + "\":\"" + a + "\",\"" + names[1] + "\":\"" + b + "\"}," + answer_part + "]");

  // The same texts keep their names; a page that holds one gets only the other.
  EXPECT_EQ(answer_with_held_texts(answer, {names[0]}), "[{\"" + names[1] + "\":\"" + b + "\"}," + answer_part + "]");
  EXPECT_EQ(answer_with_held_texts(answer, {names[0], names[1]}), "[{}," + answer_part + "]");
}

TEST(HeldTexts, TextsOfOneLengthThatDifferInOneByteGetNamesOfTheirOwn) {
  // Long texts are told apart by more than the bytes their hash looks at.
  std::string one = long_text('g') + long_text('g'), other = one;
  other[kHeldTextMinBytes + 7] = 'h';
  const std::vector<std::string> names = named(answer_with_held_texts("[\"" + one + "\",\"" + other + "\"]", {}));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(answer_with_held_texts("[\"" + other + "\"]", {names[0]}).find(other), std::string::npos)
      << "the page holds only the first text, so the second crosses";
}

// A list of `count` records of about 40 bytes each, with a quote and a non-ASCII letter in each.
std::string records(const std::string& tag, int count) {
  std::string list = "[";
  for (int i = 0; i < count; ++i)
    list += (i ? "," : "") + std::string(R"({"id":")") + tag + std::to_string(i) + R"(","note":"\"ü\"","n":7})";
  return list + "]";
}

TEST(HeldTexts, LargeValuesCrossAsThemselvesThenAsTextThenByName) {
  const std::string a = long_text('v');
  const std::string list = records("r", 150);  // holds no long literal
  // Large only with the literal's marker and two lists that are small each.
  const std::string inner =
      R"({"x":")" + a + R"(","more":)" + records("w", 60) + R"(,"also":)" + records("y", 60) + "}";
  const std::string answer = R"({"list":)" + list + R"(,"small":[1,2],"inner":)" + inner + "}";

  // First seen: each crosses as itself, only the literal by name.
  const std::string first = answer_with_held_texts(answer, {});
  ASSERT_EQ(named(first).size(), 1u);
  const std::string a_name = named(first)[0];
  const std::string marked_inner =
      R"({"x":"\u0000held:)" + a_name + R"(","more":)" + records("w", 60) + R"(,"also":)" + records("y", 60) + "}";
  ASSERT_GE(marked_inner.size(), kHeldTextMinBytes);
  EXPECT_TRUE(first == "[{\"" + a_name + "\":\"" + a + "\"}," + R"({"list":)" + list + R"(,"small":[1,2],"inner":)" +
                           marked_inner + "}]");

  // Seen again: each crosses as its JSON text, named, to a page that holds the literal.
  const std::string second = answer_with_held_texts(answer, {a_name});
  const std::vector<std::string> values = named(second, kHeldValueMarker);
  ASSERT_EQ(values.size(), 2u);
  const std::string answer_part =
      R"({"list":"\u0000held=)" + values[0] + R"(","small":[1,2],"inner":"\u0000held=)" + values[1] + R"("}])";
  EXPECT_TRUE(second == "[{\"" + values[0] + "\":" + qm::json::encode(list) + ",\"" + values[1] +
                            "\":" + qm::json::encode(marked_inner) + "}," + answer_part);

  // Held: only names cross, and a literal the page lost crosses again.
  EXPECT_EQ(answer_with_held_texts(answer, {a_name, values[0], values[1]}), "[{}," + answer_part);
  EXPECT_TRUE(answer_with_held_texts(answer, {values[0], values[1]}) ==
              "[{\"" + a_name + "\":\"" + a + "\"}," + answer_part);
}

TEST(HeldTexts, AValueAndALiteralOfTheSameBytesGetNamesOfTheirOwn) {
  // The page keeps a held value parsed and a held literal as its text, so one name cannot serve both.
  std::string numbers = "[1";
  while (numbers.size() < kHeldTextMinBytes) numbers += ",1";
  numbers += "]";
  const std::string answer = R"({"value":)" + numbers + R"(,"text":")" + numbers + R"("})";
  answer_with_held_texts(answer, {});
  const std::string second = answer_with_held_texts(answer, {});
  ASSERT_EQ(named(second).size(), 1u);
  ASSERT_EQ(named(second, kHeldValueMarker).size(), 1u);
  EXPECT_NE(named(second)[0], named(second, kHeldValueMarker)[0]);
}

// The JSON texts of the values a reply sends, in the order its answer names them.
std::vector<std::string> sent_values(const std::string& reply) {
  std::vector<std::string> texts;
  if (reply.empty()) return texts;
  const auto parsed = nlohmann::json::parse(reply);
  for (const std::string& name : named(reply, kHeldValueMarker)) texts.push_back(parsed.at(0).at(name));
  return texts;
}

TEST(HeldTexts, OnlyTheInnermostLargeValuesAreHeld) {
  const struct {
    const char* what;
    std::string answer;
    std::vector<std::string> held;
  } cases[] = {
      {"two large lists in an object",
       R"({"a":)" + records("a", 120) + R"(,"b":)" + records("b", 120) + "}",
       {records("a", 120), records("b", 120)}},
      {"large records in a list",
       R"([{"r":)" + records("c", 120) + R"(},{"r":)" + records("d", 120) + "}]",
       {records("c", 120), records("d", 120)}},
      {"a value with brackets in its texts", R"({"t":"][}{","list":)" + records("e]", 120) + "}", {records("e]", 120)}},
      {"a value one byte short", "[" + std::string(kHeldTextMinBytes - 5, '1') + ",2]", {}},
      {"brackets that do not match", R"({"list":)" + records("f", 120) + "]", {}},
  };
  for (const auto& c : cases) {
    answer_with_held_texts(c.answer, {});  // first seen
    EXPECT_EQ(sent_values(answer_with_held_texts(c.answer, {})), c.held) << c.what;
  }
}

TEST(HeldTexts, AnswersWithNothingToNameOrThatCouldBeMistakenGoWhole) {
  const struct {
    const char* what;
    std::string answer;
  } cases[] = {
      {"only short texts", R"({"a":"short","b":[1,2]})"},
      {"a long text one byte short", "[\"" + std::string(kHeldTextMinBytes - 3, 'c') + "\"]"},
      {"a text that starts like a name", "[\"\\u0000held:1\",\"" + long_text('d') + "\"]"},
      {"a text that starts like a value's name", "[\"\\u0000held=1\",\"" + long_text('d') + "\"]"},
      {"an escaped backslash before the same letters", "[\"\\\\u0000held:\",\"" + long_text('e') + "\"]"},
      {"a literal that is never closed", "[\"" + long_text('f')},
      {"no JSON at all", "not JSON"},
  };
  for (const auto& c : cases) EXPECT_EQ(answer_with_held_texts(c.answer, {}), "") << c.what;
}

TEST(HeldTexts, NamesArePlainNumbers) {
  EXPECT_TRUE(is_held_text_name("1"));
  EXPECT_TRUE(is_held_text_name("18446744073709551615"));
  for (const char* bad : {"", "-1", "1a", "123456789012345678901", " 1"}) EXPECT_FALSE(is_held_text_name(bad)) << bad;
}

}  // namespace
