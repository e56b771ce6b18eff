/*
 * Checks writing instants as RFC 3339 text in UTC and reading such text back. The reading tests
 * pass tables of ReadCase rows to expect_reads, which compares each parsed result with its instant
 * or nullopt. Both directions are tested near the limits of the 64-bit nanosecond clock.
 */
#include "common/time/rfc3339.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace std::chrono;

// A text and the instant it reads as, or nullopt where it must be refused.
struct ReadCase {
  const char* text;
  std::optional<sys_time<nanoseconds>> instant;
};

// Taking the array by reference lets N be deduced, so tables of different lengths need no separate
// count.
template <std::size_t N>
void expect_reads(const ReadCase (&cases)[N]) {
  for (const ReadCase& c : cases) {
    // Adds the row's text to a failure, since all rows share the one EXPECT below.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(qm::parse_rfc3339(c.text), c.instant);
  }
}

// The fraction has no digits, three, six or nine: 120ms is written .120, not .12.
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

TEST(Rfc3339, WritesTheClocksFirstAndLastInstants) {
  using Instant = sys_time<nanoseconds>;
  EXPECT_EQ(qm::format_rfc3339_utc(Instant::min()), "1677-09-21T00:12:43.145224192+00:00");
  EXPECT_EQ(qm::format_rfc3339_utc(Instant::max()), "2262-04-11T23:47:16.854775807+00:00");
  // One nanosecond before 1970 has to round down to the previous second; cutting towards zero
  // would land on 1970-01-01T00:00:00.
  EXPECT_EQ(qm::format_rfc3339_utc(Instant{-1ns}), "1969-12-31T23:59:59.999999999+00:00");
}

TEST(Rfc3339, NowHasTheUtcOffsetNeverZ) {
  const std::string now = qm::now_rfc3339();
  EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)")))
      << now;
}

TEST(Rfc3339, ReadsOffsetsFractionsAndRejectsOtherForms) {
  // The offset rows all name this instant: 01:29:59 on 1 February minus 1:30, and 20:59:59 plus
  // 3:00, both give 23:59:59 on 31 January.
  const sys_seconds base = sys_days{2025y / January / 31} + 23h + 59min + 59s;
  const ReadCase cases[] = {
      {"2025-01-31T23:59:59+00:00", base},
      {"2025-01-31T23:59:59Z", base},
      {"2025-01-31t23:59:59z", base},
      {"2025-01-31 23:59:59+00:00", base},
      {"2025-01-31T23:59:59.5+00:00", base + milliseconds{500}},
      {"2025-01-31T23:59:59.000000001+00:00", base + nanoseconds{1}},
      {"2025-02-01T01:29:59+01:30", base},
      {"2025-01-31T20:59:59-03:00", base},
      {"2024-02-29T00:00:00+00:00", sys_days{2024y / February / 29}},
      {"2025-02-29T00:00:00+00:00", std::nullopt},
      {"2025-01-31T23:59:59", std::nullopt},
      {"2025-01-31T24:00:00Z", std::nullopt},
      {"2025-01-31T23:59:59.Z", std::nullopt},
      {"2025-01-31T23:59:59+0100", std::nullopt},
      {"2025-1-31T23:59:59Z", std::nullopt},
      {"2025-01-31T23:59:59Z ", std::nullopt},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
  };
  expect_reads(cases);
}

// The clock counts nanoseconds in 64 bits; a year outside it would wrap into another century.
TEST(Rfc3339, RefusesTheYearsTheClockCannotHold) {
  // The year as written must lie in 1678 to 2261, the whole years the clock covers, so 1677-12-31
  // is refused although that instant would fit. The offset is applied afterwards and may cross the
  // edge: 1678-01-01T00:00:00+23:59 is 00:01 on 31 December 1677.
  const ReadCase cases[] = {
      {"2501-06-29T00:00:00Z", std::nullopt},
      {"0001-01-01T00:00:00Z", std::nullopt},
      {"0000-01-01T00:00:00Z", std::nullopt},
      {"9999-12-31T23:59:59Z", std::nullopt},
      {"1677-12-31T23:59:59Z", std::nullopt},
      {"2262-01-01T00:00:00Z", std::nullopt},
      {"1700-01-01T00:00:00Z", sys_days{1700y / January / 1}},
      {"1678-01-01T00:00:00+23:59", sys_days{1677y / December / 31} + 1min},
      {"2261-12-31T23:59:59.999999999-23:59", sys_days{2262y / January / 1} + 23h + 59min - 1ns},
  };
  expect_reads(cases);
}

}  // namespace
