#include "auth/role_freshness.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

sys_seconds at(int y, unsigned m, unsigned d, int h, int min, int s) {
  return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

TEST(Rfc3339, ReadsOffsetsFractionsAndRejectsOtherForms) {
  const auto base = at(2025, 1, 31, 23, 59, 59);
  struct Case {
    const char* text;
    std::optional<sys_time<nanoseconds>> instant;
  };
  const Case cases[] = {
      {"2025-01-31T23:59:59+00:00", base},
      {"2025-01-31T23:59:59Z", base},
      {"2025-01-31t23:59:59z", base},
      {"2025-01-31 23:59:59+00:00", base},
      {"2025-01-31T23:59:59.5+00:00", base + milliseconds{500}},
      {"2025-01-31T23:59:59.000000001+00:00", base + nanoseconds{1}},
      {"2025-02-01T01:29:59+01:30", base},
      {"2025-01-31T20:59:59-03:00", base},
      {"2024-02-29T00:00:00+00:00", at(2024, 2, 29, 0, 0, 0)},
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(qm::parse_rfc3339(c.text), c.instant);
  }
}

TEST(RolesAreStale, TwelveHoursIsTheBoundary) {
  const auto now = at(2025, 6, 1, 12, 0, 0);
  struct Case {
    const char* label;
    const char* state;
    std::optional<std::string> resolved;
    bool stale;
  };
  const Case cases[] = {
      {"exactly 12 hours", "signed-in", "2025-06-01T00:00:00+00:00", false},
      {"one second more", "signed-in", "2025-05-31T23:59:59+00:00", true},
      {"same instant in another offset", "signed-in", "2025-06-01T02:00:00+02:00", false},
      {"in the future", "signed-in", "2025-06-02T00:00:00+00:00", false},
      {"unreadable time", "signed-in", "last tuesday", true},
      {"unreadable time of a signed-out viewer", "signed-out", "last tuesday", true},
      {"absent while signed in", "signed-in", std::nullopt, true},
      {"absent while signed out", "signed-out", std::nullopt, false},
      {"absent with another state word", "Signed-In", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(qm::roles_are_stale(c.state, c.resolved, now), c.stale);
  }
}

}  // namespace
