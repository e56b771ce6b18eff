#pragma once
#include <chrono>
#include <string>

namespace qm {

// UTC as "YYYY-MM-DDTHH:MM:SS[.fff|.ffffff|.fffffffff]+00:00": the fraction only when the
// sub-second part is not zero, with the fewest of 3, 6 or 9 digits that hold it exactly.
std::string format_rfc3339_utc(std::chrono::sys_time<std::chrono::nanoseconds> time);

// The current time in that form; every "now" the app writes into records and files uses it.
std::string now_rfc3339();

}  // namespace qm
