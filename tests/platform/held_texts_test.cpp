// Long texts of an answer cross once: later answers name the ones the page holds, and nothing
// that could be mistaken for a name is ever put in an answer's place.
#include "platform/held_texts.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace qm::platform;

std::string long_text(char fill) { return std::string(kHeldTextMinBytes, fill); }

// The names the reply refers to, in order.
std::vector<std::string> named(const std::string& reply) {
  std::vector<std::string> names;
  const std::regex reference(R"(\\u0000held:([0-9]+))");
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

TEST(HeldTexts, AnswersWithNothingToNameOrThatCouldBeMistakenGoWhole) {
  const struct {
    const char* what;
    std::string answer;
  } cases[] = {
      {"only short texts", R"({"a":"short","b":[1,2]})"},
      {"a long text one byte short", "[\"" + std::string(kHeldTextMinBytes - 3, 'c') + "\"]"},
      {"a text that starts like a name", "[\"\\u0000held:1\",\"" + long_text('d') + "\"]"},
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
