/*
 * Runs one table of viewer states and resolution times against a fixed moment, so that the
 * twelve-hour limit can be checked to the second whatever the real clock says.
 */
#include "auth/role_freshness.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// Builds a moment in UTC, with no time zone applied.
sys_seconds at(int y, unsigned m, unsigned d, int h, int min, int s) {
  return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

TEST(RolesAreStale, TwelveHoursIsTheBoundary) {
  const auto now = at(2025, 6, 1, 12, 0, 0);
  struct Case {
    const char* label;
    const char* state;
    std::optional<std::string> resolved;
    bool stale;
  };
  // Measured from 12:00 UTC: 02:00+02:00 is midnight UTC, so exactly 12 hours old and still fresh.
  // An unreadable time is stale in either state, but an absent one only for the exact word
  // "signed-in".
  const Case cases[] = {
      {"exactly 12 hours", "signed-in", "2025-06-01T00:00:00+00:00", false},
      {"one second more", "signed-in", "2025-05-31T23:59:59+00:00", true},
      {"same instant in another offset", "signed-in", "2025-06-01T02:00:00+02:00", false},
      {"in the future", "signed-in", "2025-06-02T00:00:00+00:00", false},
      {"unreadable time", "signed-in", "last tuesday", true},
      {"centuries ago", "signed-in", "1700-01-01T00:00:00Z", true},
      {"before the clock's first year", "signed-in", "0001-01-01T00:00:00Z", true},
      {"after the clock's last year", "signed-in", "2501-06-29T00:00:00Z", true},
      {"unreadable time of a signed-out viewer", "signed-out", "last tuesday", true},
      {"absent while signed in", "signed-in", std::nullopt, true},
      {"absent while signed out", "signed-out", std::nullopt, false},
      {"absent with another state word", "Signed-In", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(qm::auth::roles_are_stale(c.state, c.resolved, now), c.stale);
  }
}

}  // namespace
