// Steps on a Result: the value goes on to the next step, and the first failure passes through the
// rest unchanged, whatever their value types.
#include "base/result.hpp"

#include "base/maybe_failure.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qm::Failure;
using qm::MaybeFailure;
using qm::Result;

Result<int> digit_value(char digit) {
  if (digit < '0' || digit > '9') return Failure{"not a digit: " + std::string(1, digit)};
  return digit - '0';
}

TEST(ResultSteps, EachStepTakesTheValueAndTheFirstFailureSkipsTheRest) {
  const struct {
    char digit;
    bool ok;
    const char* answer;  // the end value as text, or the failure's text
    std::vector<std::string> ran;
  } cases[] = {
      {'8', true, "2", {"halve 8", "halve 4"}},
      {'0', true, "0", {"halve 0", "halve 0"}},
      {'6', false, "3 is odd", {"halve 6", "halve 3"}},
      {'5', false, "5 is odd", {"halve 5"}},
      {'x', false, "not a digit: x", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digit);
    std::vector<std::string> ran;
    const auto halve = [&ran](int number) -> Result<int> {
      ran.push_back("halve " + std::to_string(number));
      if (number % 2 != 0) return Failure{std::to_string(number) + " is odd"};
      return number / 2;
    };
    // The first step from a result that is kept, the rest from the ones each step hands back.
    const Result<int> digit = digit_value(c.digit);
    const Result<std::string> answer =
        digit.and_then(halve).and_then(halve).transform([](int number) { return std::to_string(number); });
    EXPECT_EQ(answer.ok(), c.ok);
    EXPECT_EQ(answer ? *answer : answer.error(), c.answer);
    EXPECT_EQ(ran, c.ran);
  }
}

TEST(ResultSteps, ALastStepWithoutAValueEndsTheChainInAMaybeFailure) {
  std::vector<int> kept;
  const auto keep = [&kept](int number) -> MaybeFailure {
    if (number > 5) return Failure{"too large"};
    kept.push_back(number);
    return std::nullopt;
  };
  EXPECT_EQ(digit_value('3').and_then(keep), std::nullopt);
  EXPECT_EQ(digit_value('9').and_then(keep), "too large");
  EXPECT_EQ(digit_value('?').and_then(keep), "not a digit: ?");
  EXPECT_EQ(kept, std::vector<int>{3});
}

TEST(ResultSteps, AMoveOnlyValueIsMovedAlongAndReadInPlace) {
  auto boxed = std::make_unique<int>(41);
  const int* const box = boxed.get();
  Result<std::unique_ptr<int>> start(std::move(boxed));

  // Read from a kept result, the value stays in it.
  EXPECT_EQ(start.transform([](const std::unique_ptr<int>& value) { return *value; }).value(), 41);
  ASSERT_TRUE(start && *start);

  // Handed on from a result that is done with, the same box goes to the next step.
  Result<std::unique_ptr<int>> raised =
      std::move(start).and_then([](std::unique_ptr<int>&& value) -> Result<std::unique_ptr<int>> {
        ++*value;
        return std::move(value);
      });
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->get(), box);
  const Result<int> unboxed = std::move(raised).transform([](std::unique_ptr<int> value) { return *value; });
  EXPECT_EQ(unboxed.value(), 42);

  const Result<int> failed =
      Result<std::unique_ptr<int>>(Failure{"no box"}).transform([](std::unique_ptr<int> value) { return *value; });
  EXPECT_EQ(failed.error(), "no box");
}

}  // namespace
