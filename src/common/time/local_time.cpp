/*
 * Formatting breaks an instant into local calendar fields, a zone offset and a sub-second rest
 * through localtime_r, and builds the texts from those parts. Reading a stamp goes back through
 * mktime, which accepts impossible dates and needs a daylight-saving guess, so each candidate is
 * converted to local fields again and kept only when they match the stamp.
 */
#include "common/time/local_time.hpp"

#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"

#include <cstdio>
#include <ctime>
#include <set>

namespace qm {
namespace {

using namespace std::chrono;

struct LocalParts {
  std::tm fields{};
  long offset_seconds = 0;
  nanoseconds sub_second{};
};

LocalParts local_parts(SystemNanos time) {
  // Rounding down, not toward zero, keeps the rest from being negative before 1970: -0.25 s splits
  // into second -1 and a rest of 0.75 s.
  const auto whole = floor<seconds>(time);
  const std::time_t clock = system_clock::to_time_t(system_clock::time_point(whole));
  LocalParts parts;
  localtime_r(&clock, &parts.fields);
  parts.offset_seconds = parts.fields.tm_gmtoff;
  parts.sub_second = time - whole;
  return parts;
}

std::string date_and_time(const std::tm& fields) {
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &fields);
  return text;
}

bool same_wall_clock(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
         a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

int number(std::string_view digits) {
  int value = 0;
  // Callers have checked that these are digits, at most four of them, so the value cannot
  // overflow.
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::string format_folder_stamp_with_millis(SystemNanos time) {
  const LocalParts parts = local_parts(time);
  char millis[24];
  std::snprintf(millis, sizeof millis, "-%03lld",
                static_cast<long long>(duration_cast<milliseconds>(parts.sub_second).count()));
  return date_and_time(parts.fields) + millis;
}

std::string format_folder_stamp(SystemNanos time) { return date_and_time(local_parts(time).fields); }

std::string format_rfc3339_local(SystemNanos time) {
  const LocalParts parts = local_parts(time);
  // The local wall-clock time written as if it were UTC, then the "+00:00" swapped for the offset.
  std::string text = format_rfc3339_utc(time + seconds(parts.offset_seconds));
  text.resize(text.size() - 6);
  // The sign is printed apart from the size, since whole hours would lose it for offsets under an
  // hour: -1800 seconds gives 30 minutes and "-00:30".
  const long minutes = (parts.offset_seconds < 0 ? -parts.offset_seconds : parts.offset_seconds) / 60;
  char offset[24];
  std::snprintf(offset, sizeof offset, "%c%02ld:%02ld", parts.offset_seconds < 0 ? '-' : '+', minutes / 60,
                minutes % 60);
  return text + offset;
}

std::optional<SystemNanos> parse_local_folder_stamp(std::string_view stamp) {
  // 8 date digits, "-", 6 time digits, optionally "-" and 3 millisecond digits.
  if (stamp.size() != 15 && stamp.size() != 19) return std::nullopt;
  const std::string_view date = stamp.substr(0, 8), clock = stamp.substr(9, 6);
  if (stamp[8] != '-' || !all_ascii_digits(date) || !all_ascii_digits(clock)) return std::nullopt;
  int millis = 0;
  if (stamp.size() == 19) {
    if (stamp[15] != '-' || !all_ascii_digits(stamp.substr(16))) return std::nullopt;
    millis = number(stamp.substr(16));
  }
  std::tm wanted{};
  // std::tm counts years from 1900 and months from 0, so 2025-01 is stored as 125 and 0.
  wanted.tm_year = number(date.substr(0, 4)) - 1900;
  wanted.tm_mon = number(date.substr(4, 2)) - 1;
  wanted.tm_mday = number(date.substr(6, 2));
  wanted.tm_hour = number(clock.substr(0, 2));
  wanted.tm_min = number(clock.substr(2, 2));
  wanted.tm_sec = number(clock.substr(4, 2));
  // Month "00" and February 30 get past this test; mktime shifts them to a real date, and the
  // wall-clock comparison below then refuses them.
  if (wanted.tm_mon > 11 || wanted.tm_mday < 1 || wanted.tm_mday > 31 || wanted.tm_hour > 23 || wanted.tm_min > 59 ||
      wanted.tm_sec > 59)
    return std::nullopt;

  // Each daylight-saving reading that maps back onto the same wall clock is one instant it names.
  std::set<std::time_t> instants;
  for (int daylight : {0, 1}) {
    // Each round needs a fresh copy, because mktime rewrites the fields it is given.
    std::tm attempt = wanted;
    attempt.tm_isdst = daylight;
    const std::time_t instant = std::mktime(&attempt);
    std::tm back{};
    if (instant != static_cast<std::time_t>(-1) && localtime_r(&instant, &back) && same_wall_clock(back, wanted))
      instants.insert(instant);
  }
  // The set folds the two readings into one when mktime gives the same instant for both, so two
  // entries mean that the wall-clock time really occurs twice.
  if (instants.size() != 1) return std::nullopt;
  return SystemNanos(seconds(*instants.begin())) + milliseconds(millis);
}

}  // namespace qm
