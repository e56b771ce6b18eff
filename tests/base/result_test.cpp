// Steps on a Result: the value goes on to the next step, and the first failure passes through the
// rest unchanged, whatever their value types; QM_TRY hands a Result's and a MaybeFailure's failure
// on alike.
#include "base/result.hpp"

#include "base/maybe_failure.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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

MaybeFailure checked_digit(char digit) {
  if (digit < '0' || digit > '9') return Failure{"not a digit: " + std::string(1, digit)};
  return std::nullopt;
}

// Two digits read with QM_TRY into a Result, each checked first with QM_TRY into a MaybeFailure:
// `steps` records how far each call went.
MaybeFailure check_both(char tens, char ones, std::vector<std::string>& steps) {
  QM_TRY(checked_digit(tens));
  steps.push_back("tens checked");
  QM_TRY(checked_digit(ones));
  steps.push_back("ones checked");
  return std::nullopt;
}

Result<int> read_both(char tens, char ones, std::vector<std::string>& steps) {
  QM_TRY(check_both(tens, ones, steps));
  const int value = QM_TRY(digit_value(tens)) * 10 + QM_TRY(digit_value(ones));
  steps.push_back("read");
  return value;
}

TEST(ResultSteps, TryHandsOnTheFirstFailureOfEitherTypeAndRunsNothingAfterIt) {
  const struct {
    char tens, ones;
    std::optional<int> value;
    std::string failure;
    std::vector<std::string> steps;
  } cases[] = {
      {'4', '2', 42, "", {"tens checked", "ones checked", "read"}},
      {'x', '2', std::nullopt, "not a digit: x", {}},
      {'4', 'y', std::nullopt, "not a digit: y", {"tens checked"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((std::string{c.tens, c.ones}));
    std::vector<std::string> steps;
    const Result<int> read = read_both(c.tens, c.ones, steps);
    EXPECT_EQ(steps, c.steps);
    ASSERT_EQ(read.ok(), c.value.has_value());
    if (read) {
      EXPECT_EQ(*read, *c.value);
    } else {
      EXPECT_EQ(read.error(), c.failure);
    }

    const MaybeFailure checked = check_both(c.tens, c.ones, steps);
    EXPECT_EQ(checked.ok(), c.value.has_value());
    if (!checked.ok()) {
      EXPECT_EQ(checked.failure().text, c.failure);
    }
  }
}

}  // namespace
