/*
 * Reads integers, floating-point numbers, display texts and one setting out of JSON values whose
 * stored type may vary. The numeric readers try the stored number types first and then fall back
 * to trimmed text, so a quoted "12" and a bare 12 read alike. Float text has its syntax checked
 * here before it is handed on for conversion, and the window lookup rests on that same number
 * reading.
 */
#include "presets/json_readings.hpp"

#include "common/text/text.hpp"
#include "json/number_text.hpp"

#include <charconv>
#include <limits>

namespace qm::presets {
namespace {

// Digits, an optional fraction (digits on at least one side of the point) and an optional
// exponent, and nothing else.
bool is_decimal_float_syntax(std::string_view text) {
  // The lambda moves this shared cursor past a run of digits and returns the run's length, so 0
  // means no digit stood there.
  std::size_t at = 0;
  const auto digits = [&] {
    const std::size_t start = at;
    while (at < text.size() && is_ascii_digit(text[at])) ++at;
    return at - start;
  };
  std::size_t mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa += digits();
  }
  // Digits on both sides of the point are counted together: "5." and ".5" pass, "." and an empty
  // text fail.
  if (mantissa == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (digits() == 0) return false;
  }
  return at == text.size();
}

}  // namespace

std::optional<std::int64_t> json_as_integer(const json::Value& value) {
  if (const auto* unsigned_value = value.get_if<std::uint64_t>()) {
    // Without this check 9223372036854775808 would come out of the cast as a negative number.
    if (*unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(*unsigned_value);
  }
  if (const auto* signed_value = value.get_if<std::int64_t>()) return *signed_value;
  const auto* text = value.get_if<std::string>();
  if (!text) return std::nullopt;
  std::string_view digits = trim(*text);
  // from_chars reads a "-" itself but no "+"; "+-5" stays unreadable.
  if (digits.starts_with('+') && !digits.starts_with("+-")) digits.remove_prefix(1);
  std::int64_t parsed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // check is what refuses "12x" and "12.0".
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return parsed;
}

std::optional<double> parse_decimal_float(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    // The syntax check accepts no sign, so with one removed here a second one, as in "+-5", makes
    // the text unreadable.
    text.remove_prefix(1);
  }
  const std::string word = ascii_lower(text);
  double magnitude = 0;
  if (word == "inf" || word == "infinity") {
    magnitude = std::numeric_limits<double>::infinity();
  } else if (word == "nan") {
    magnitude = std::numeric_limits<double>::quiet_NaN();
  } else if (is_decimal_float_syntax(text)) {
    // Text with valid syntax that the conversion gives no value for counts as infinity, not as
    // unreadable.
    magnitude = json::decimal_number_value(text).value_or(std::numeric_limits<double>::infinity());
  } else {
    return std::nullopt;
  }
  // The sign is applied last, so it also reaches infinity, and "-0" keeps its negative zero.
  return negative ? -magnitude : magnitude;
}

std::optional<double> json_as_number(const json::Value& value) {
  if (const auto* unsigned_value = value.get_if<std::uint64_t>()) return static_cast<double>(*unsigned_value);
  if (const auto* signed_value = value.get_if<std::int64_t>()) return static_cast<double>(*signed_value);
  if (const auto* floating = value.get_if<double>()) return *floating;
  if (const auto* text = value.get_if<std::string>()) return parse_decimal_float(trim(*text));
  return std::nullopt;
}

std::string json_value_text(const json::Value* value, std::string_view fallback) {
  if (!value) return std::string(fallback);
  if (const auto* flag = value->get_if<bool>()) return *flag ? "true" : "false";
  if (const auto* text = value->get_if<std::string>()) {
    const std::string_view trimmed = trim(*text);
    return std::string(trimmed.empty() ? fallback : trimmed);
  }
  if (value->get_if<std::uint64_t>() || value->get_if<std::int64_t>() || value->get_if<double>()) {
    return json::number_text(*value);
  }
  return std::string(fallback);
}

double conflict_window_seconds(const json::Value& payload) {
  constexpr double kDefaultWindowSeconds = 6;
  const json::Value* window = payload.find("conflictWindowSeconds");
  // A missing key and an unreadable value both end as an empty optional, so one default serves
  // both.
  return (window ? json_as_number(*window) : std::nullopt).value_or(kDefaultWindowSeconds);
}

}  // namespace qm::presets
