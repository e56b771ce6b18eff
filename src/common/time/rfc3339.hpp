#pragma once
// RFC 3339 date-times: written in UTC, read with any offset.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// UTC as "YYYY-MM-DDTHH:MM:SS[.fff|.ffffff|.fffffffff]+00:00": the fraction only when the
// sub-second part is not zero, with the fewest of 3, 6 or 9 digits that hold it exactly.
std::string format_rfc3339_utc(std::chrono::sys_time<std::chrono::nanoseconds> time);

// The current time in that form; every "now" the app writes into records and files uses it.
std::string now_rfc3339();

// An RFC 3339 date-time ("2025-01-31T23:59:59.5+01:00", "...Z") as an instant; nullopt when it is
// not one, and for the years before 1678 and after 2261, which the nanosecond clock cannot hold.
std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> parse_rfc3339(std::string_view text);

}  // namespace qm
