#pragma once
// Times in the local time zone: the folder stamps that name backups, and RFC 3339 texts with the
// local offset.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

using SystemNanos = std::chrono::sys_time<std::chrono::nanoseconds>;

// "%Y%m%d-%H%M%S-%3f": local date, "-", time to the second, "-", milliseconds truncated to 3 digits.
std::string format_folder_stamp_with_millis(SystemNanos time);
// "%Y%m%d-%H%M%S" in local time.
std::string format_folder_stamp(SystemNanos time);

// The time as RFC 3339 text with the local offset ("2025-01-31T23:59:59.123+01:00"), the fraction
// written as `format_rfc3339_utc` writes it.
std::string format_rfc3339_local(SystemNanos time);

// Reads a stamp of either form above ("%Y%m%d-%H%M%S" or "%Y%m%d-%H%M%S-%3f", nothing else) as
// local wall-clock time. Nothing when the text does not parse or the wall-clock time names no
// instant or two (the hour skipped or repeated at a daylight-saving change).
std::optional<SystemNanos> parse_local_folder_stamp(std::string_view stamp);

}  // namespace qm
