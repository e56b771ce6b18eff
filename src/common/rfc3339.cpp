/*
 * Formats a UTC time point by splitting it into a calendar date, a time of day and leftover
 * nanoseconds, then adding the shortest exact fraction.
 */
#include "common/rfc3339.hpp"

#include <cstdio>

namespace qm {

std::string format_rfc3339_utc(std::chrono::sys_time<std::chrono::nanoseconds> time) {
  using namespace std::chrono;
  // floor rounds towards the past, also before 1970: one nanosecond before the epoch gives
  // 1969-12-31, 23:59:59 and 999999999 ns, where truncation would give a negative clock.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  const auto nanos = (time - floor<seconds>(time)).count();

  char text[48];
  int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02lld", static_cast<int>(date.year()),
                             static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                             static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                             static_cast<long long>(clock.seconds().count()));
  // Tried from coarse to fine: 120000000 ns prints ".120", 120500000 ns prints ".120500", and 1 ns
  // prints ".000000001".
  if (nanos % 1'000'000 == 0 && nanos != 0) {
    length += std::snprintf(text + length, sizeof text - length, ".%03lld", static_cast<long long>(nanos / 1'000'000));
  } else if (nanos % 1'000 == 0 && nanos != 0) {
    length += std::snprintf(text + length, sizeof text - length, ".%06lld", static_cast<long long>(nanos / 1'000));
  } else if (nanos != 0) {
    length += std::snprintf(text + length, sizeof text - length, ".%09lld", static_cast<long long>(nanos));
  }
  return std::string(text, length) + "+00:00";
}

std::string now_rfc3339() {
  return format_rfc3339_utc(std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
}

}  // namespace qm
