/*
 * Converts between doubles and decimal text on top of std::to_chars and std::from_chars, which
 * ignore the locale. The writers share one decomposition, shortest_digits, and differ in where
 * they put the point: format_double changes to exponent form outside a fixed range, number_text
 * adds a plus sign to that form, and plain_decimal_text pads with zeros instead. Reading goes
 * through decimal_number_value, which asks overflows whether an out-of-range number becomes no
 * value or a zero.
 */
#include "json/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace qm::json {
namespace {

// Whether a number that from_chars found out of range is too large (rather than too small).
bool overflows(std::string_view number) {
  if (!number.empty() && number.front() == '-') number.remove_prefix(1);
  const auto exponent_at = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, exponent_at);
  long long exponent = 0;
  if (exponent_at != std::string_view::npos) {
    std::string_view digits = number.substr(exponent_at + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    for (const char c : digits) {
      // The cap keeps an exponent of any length from overflowing the arithmetic: "1e99999999999"
      // counts as 1e1000000000, still far out of range.
      exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
    }
    if (negative) exponent = -exponent;
  }
  const auto point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const auto first_significant = whole.find_first_not_of('0');
  // Place of the first nonzero digit relative to the point: "123.4" gives 3, "0.001" gives -2.
  long long magnitude = 0;
  if (first_significant != std::string_view::npos) {
    magnitude = static_cast<long long>(whole.size() - first_significant);
  } else if (point != std::string_view::npos) {
    const std::string_view fraction = mantissa.substr(point + 1);
    magnitude = -static_cast<long long>(std::min(fraction.find_first_not_of('0'), fraction.size()));
  }
  // The sign of the sum is enough, because from_chars has already ruled out the range between:
  // "0.001e400" gives -2 + 400, too large, and "1e-400" gives 1 - 400, too small.
  return magnitude + exponent > 0;
}

}  // namespace

ShortestDigits shortest_digits(double number) {
  char buffer[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same double. With
  // sign, 17 digits and a three-digit exponent that is at most 24 characters, so the buffer cannot
  // run out.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific).ptr;
  std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
  ShortestDigits shortest;
  if (scientific.front() == '-') {
    shortest.negative = true;
    scientific.remove_prefix(1);
  }
  const auto e = scientific.find('e');
  for (const char c : scientific.substr(0, e)) {
    if (c != '.') shortest.digits.push_back(c);
  }
  // atoi accepts the sign and leading zero that to_chars writes, as in "+21" or "-07".
  shortest.exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  return shortest;
}

std::optional<double> decimal_number_value(std::string_view number) {
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // from_chars reports both directions with the same error, so the text itself has to tell them
    // apart. A number too small keeps its sign: "-1e-400" becomes -0.0.
    if (overflows(number)) return std::nullopt;
    return number.front() == '-' ? -0.0 : 0.0;
  }
  return value;
}

std::string format_double(double number) {
  const auto [negative, digits, exponent] = shortest_digits(number);
  std::string out = negative ? "-" : "";
  const int length = static_cast<int>(digits.size());
  // The value lies in [10^(magnitude-1), 10^magnitude).
  const int magnitude = exponent + 1;
  // Zeros needed between the last digit and the point: 1500 has digits "15" and magnitude 4, so
  // two. A negative count means that the point falls inside or before the digits.
  const int trailing = magnitude - length;

  // 1e15 has magnitude 16 and is written out; 1e16 has 17 and falls through to the exponent form.
  if (trailing >= 0 && magnitude <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(trailing), '0');
    out += ".0";
  } else if (magnitude > 0 && magnitude <= 16) {
    out += digits.substr(0, static_cast<std::size_t>(magnitude));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(magnitude));
  } else if (magnitude > -5 && magnitude <= 0) {
    // 0.00015 has digits "15" and magnitude -3, so three zeros follow the point.
    out += "0.";
    out.append(static_cast<std::size_t>(-magnitude), '0');
    out += digits;
  } else {
    out.push_back(digits.front());
    if (length > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    out += std::to_string(magnitude - 1);
  }
  return out;
}

std::string number_text(const Value& number) {
  // Integers are written from their own type, since a detour through double would lose digits
  // above 2^53.
  if (const auto* unsigned_value = number.get_if<std::uint64_t>()) return std::to_string(*unsigned_value);
  if (const auto* signed_value = number.get_if<std::int64_t>()) return std::to_string(*signed_value);
  const auto* floating = number.get_if<double>();
  if (!floating) return "";
  std::string text = format_double(*floating);
  // The exponent always carries its sign here.
  if (const size_t e = text.find('e'); e != std::string::npos && e + 1 < text.size() && text[e + 1] != '-')
    text.insert(e + 1, 1, '+');
  return text;
}

std::string plain_decimal_text(double number) {
  // These have no digits and exponent to split, so they must be handled before shortest_digits.
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
  auto [negative, digits, exponent] = shortest_digits(number);
  std::string out = negative ? "-" : "";
  // The first digit stands for 10^exponent.
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Zero keeps its sign: -0.0 gives "-0".
  if (digits == "0") return out + "0";
  const int whole = exponent + 1;  // digits before the point
  const int length = static_cast<int>(digits.size());
  // 0.05 has digits "5" and exponent -2, so whole is -1 and one zero goes between the point and
  // the 5.
  if (whole <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-whole), '0');
    out += digits;
  } else if (whole >= length) {
    out += digits;
    out.append(static_cast<std::size_t>(whole - length), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(whole));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(whole));
  }
  return out;
}

}  // namespace qm::json
