/*
 * Checks local-time folder stamps in both directions and RFC 3339 text with the local offset. Each
 * test sets TZ itself, so the results do not depend on the machine's zone.
 */
#include "common/time/local_time.hpp"

#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono;
using test_support::ScopedEnv;

qm::SystemNanos utc(sys_days day, nanoseconds time) { return time_point_cast<nanoseconds>(day) + time; }

TEST(LocalTime, FolderStampsAndOffsetsInTheLocalZone) {
  ScopedEnv zone("TZ", "Europe/Berlin");
  // Berlin is one hour ahead in winter, so 22:59:59 UTC is one second before local midnight at the
  // month's end.
  const auto winter = utc(2025y / January / 31, 22h + 59min + 59s + 123456789ns);  // 23:59:59.123 local
  EXPECT_EQ(qm::format_folder_stamp_with_millis(winter), "20250131-235959-123");
  EXPECT_EQ(qm::format_folder_stamp(winter), "20250131-235959");
  EXPECT_EQ(qm::format_rfc3339_local(winter), "2025-01-31T23:59:59.123456789+01:00");
  EXPECT_EQ(qm::format_rfc3339_local(utc(2025y / July / 1, 10h)), "2025-07-01T12:00:00+02:00");

  // A negative half-hour offset: 12:00 UTC minus 3:30 is 08:30.
  ScopedEnv west("TZ", "America/St_Johns");
  EXPECT_EQ(qm::format_rfc3339_local(utc(2025y / January / 31, 12h)), "2025-01-31T08:30:00-03:30");
}

TEST(LocalTime, StampsNameOneInstantOrNone) {
  ScopedEnv zone("TZ", "Europe/Berlin");
  EXPECT_EQ(qm::parse_local_folder_stamp("20250131-235959-123"), utc(2025y / January / 31, 22h + 59min + 59s + 123ms));
  EXPECT_EQ(qm::parse_local_folder_stamp("20250131-235959"), utc(2025y / January / 31, 22h + 59min + 59s));
  // With Berlin's clock changes, 02:30 on 26 October 2025 is both 00:30 and 01:30 UTC, so the
  // stamp is refused rather than one instant chosen.
  const char* no_instant[] = {
      "20250330-023000",     // skipped when the clocks go forward
      "20251026-023000",     // repeated when they go back
      "20250231-120000",     // no such day
      "20250131-246000",     // no such time
      "20250131-235959-12",  // two millisecond digits
      "20250131_235959",     // wrong separator
      "2025013a-235959",     // not digits
      "20250131-235959-123-0007",
  };
  for (const char* stamp : no_instant) EXPECT_EQ(qm::parse_local_folder_stamp(stamp), std::nullopt) << stamp;
}

}  // namespace
