/*
 * Formats epoch milliseconds as UTC text with integer arithmetic alone. The value is split into
 * whole days, seconds of the day and milliseconds, the day number becomes a calendar date, and the
 * parts are printed. Every split rounds down, so times before 1970 also leave remainders that are
 * not negative.
 */
#include "coach/epoch_millis_text.hpp"

#include <cstdio>

namespace qm::coach {
namespace {

constexpr std::int64_t kMinYear = -262144;
constexpr std::int64_t kMaxYear = 262143;

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// Days since 1970-01-01 to the proleptic Gregorian date (H. Hinnant's civil_from_days).
CivilDate civil_from_days(std::int64_t days) {
  // Moves day 0 to 1 March of year 0, which puts the leap day at the end of each counted year. Day
  // 0 becomes 719468: era 4, day_of_era 135080, year_of_era 369, day_of_year 306, month_index 10,
  // hence 1 January 1970.
  days += 719468;
  // Division truncates toward zero, so a negative count is lowered first: -1 becomes -146097 and
  // lands in era -1, not 0.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto day_of_era = static_cast<std::uint64_t>(days - era * 146097);
  const std::uint64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::uint64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::uint64_t month_index = (5 * day_of_year + 2) / 153;
  const auto day = static_cast<unsigned>(day_of_year - (153 * month_index + 2) / 5 + 1);
  const auto month = static_cast<unsigned>(month_index < 10 ? month_index + 3 : month_index - 9);
  const std::int64_t year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  // Steps down when a remainder is left and the signs differ: -1 by 1000 gives -1, where plain
  // division gives 0.
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

std::string epoch_millis_text(std::int64_t millis) {
  const std::int64_t seconds = floor_div(millis, 1000);
  const std::int64_t days = floor_div(seconds, 86400);
  const CivilDate date = civil_from_days(days);
  if (date.year < kMinYear || date.year > kMaxYear) return std::to_string(millis);

  const std::int64_t second_of_day = seconds - days * 86400;
  // For -1 the seconds are -1 and this is 999, printed as 1969-12-31T23:59:59.999+00:00.
  const std::int64_t milli = millis - seconds * 1000;
  char year[16];
  // The second format always prints a sign and pads to five characters with it, so year -5 is
  // "-0005" and 10000 is "+10000".
  if (date.year >= 0 && date.year <= 9999)
    std::snprintf(year, sizeof year, "%04lld", static_cast<long long>(date.year));
  else std::snprintf(year, sizeof year, "%+05lld", static_cast<long long>(date.year));
  char text[64];
  std::snprintf(text, sizeof text, "%s-%02u-%02uT%02lld:%02lld:%02lld", year, date.month, date.day,
                static_cast<long long>(second_of_day / 3600), static_cast<long long>(second_of_day / 60 % 60),
                static_cast<long long>(second_of_day % 60));
  std::string out = text;
  if (milli != 0) {
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03lld", static_cast<long long>(milli));
    out += fraction;
  }
  return out + "+00:00";
}

}  // namespace qm::coach
