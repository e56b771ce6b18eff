#pragma once
// Number texts: the shortest digits of a double and the forms written from them.
#include "json/value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::json {

// A finite double's shortest round-trip digits: `digits` (no leading zero unless the value is 0)
// stand for digits[0].digits[1..] x 10^exponent.
struct ShortestDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};
ShortestDigits shortest_digits(double number);

// A decimal number's text as JSON writes it ("-2.5e3"; the caller has checked the form) read by
// the C locale's rules, whatever the desktop's LC_NUMERIC: rounded correctly, ±0 below the
// smallest double, nothing above the largest.
std::optional<double> decimal_number_value(std::string_view number);

// The shortest text that reads back as the same double: integral values keep ".0" below 1e16,
// exponent form ("1e16", "1.5e-7") from 1e16 on and below 1e-5.
std::string format_double(double number);

// A number of a free value as the canonical text writes it: an integer as its digits; a float as
// its shortest round-trip text, positional for decimal exponents -5 to 15 ("1.0", "0.00001"), else
// "1e-6", "1e+16". The empty text for a value that is no number.
std::string number_text(const Value& number);

// The shortest digits that read back as the same double, positional without exponent and
// without a fraction when there is none: 6 as "6", 2.5 as "2.5", 1e21 as 1 and 21 zeros.
// NaN and infinities as "NaN", "inf" and "-inf".
std::string plain_decimal_text(double number);

}  // namespace qm::json
