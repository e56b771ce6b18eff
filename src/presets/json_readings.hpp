#pragma once
// How the preset rules read numbers and texts out of a free-form payload, so validation, the
// impact preview and the reminder script all read a value the same way.
#include "json/value.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::presets {

// An integer number within the signed 64-bit range, or a text that is (once trimmed) an optional
// sign and ASCII digits within that range. Floats (even 12.0), other types and overflows: none.
std::optional<std::int64_t> json_as_integer(const json::Value& value);

// Any number as a double, or a text that parses (once trimmed) as a decimal float: an optional
// sign, digits with an optional fraction and exponent, or inf, infinity or nan in any case.
std::optional<double> json_as_number(const json::Value& value);

// The decimal float reading of a text alone (the text reading of `json_as_number`).
std::optional<double> parse_decimal_float(std::string_view text);

// A boolean as "true" or "false", a number as its number text, a text trimmed unless blank;
// everything else (and a blank text or no value) gives the fallback.
std::string json_value_text(const json::Value* value, std::string_view fallback);

// The payload's "conflictWindowSeconds" as a number (`json_as_number`): how close a player's own
// reminder may come to a guild reminder before the guild's is skipped; 6 when absent or unreadable.
double conflict_window_seconds(const json::Value& payload);

}  // namespace qm::presets
