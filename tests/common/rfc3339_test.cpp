/*
 * Checks the UTC timestamp text, first for fixed instants and then for the current time.
 */
#include "common/rfc3339.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace std::chrono;

// Fractions grow in groups of three digits, so 250us needs six and is written .000250.
TEST(Rfc3339, FractionUsesTheFewestExactDigits) {
  const sys_days day = 2025y / March / 1;
  const auto base = time_point_cast<nanoseconds>(day + 18h + 4min + 5s);
  const struct {
    nanoseconds offset;
    const char* expected;
  } cases[] = {
      {0ns, "2025-03-01T18:04:05+00:00"},           {5ms, "2025-03-01T18:04:05.005+00:00"},
      {120ms, "2025-03-01T18:04:05.120+00:00"},     {250us, "2025-03-01T18:04:05.000250+00:00"},
      {1ns, "2025-03-01T18:04:05.000000001+00:00"}, {999'999'999ns, "2025-03-01T18:04:05.999999999+00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::format_rfc3339_utc(base + c.offset), c.expected);
}

TEST(Rfc3339, PadsEveryPartAtMidnight) {
  const sys_days day = 2001y / January / 9;
  EXPECT_EQ(qm::format_rfc3339_utc(time_point_cast<nanoseconds>(day)), "2001-01-09T00:00:00+00:00");
}

TEST(Rfc3339, NowHasTheUtcOffsetNeverZ) {
  const std::string now = qm::now_rfc3339();
  // The clock's fraction differs from run to run, so every allowed length is accepted. regex_match
  // must cover the whole text, which rules out a trailing Z.
  EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)")))
      << now;
}

}  // namespace
