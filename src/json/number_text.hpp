#pragma once
#include <string>

namespace qm::json {

// A finite double's shortest round-trip digits: `digits` (no leading zero unless the value is 0)
// stand for digits[0].digits[1..] x 10^exponent.
struct ShortestDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};
ShortestDigits shortest_digits(double number);

// The shortest text that reads back as the same double: integral values keep ".0" below 1e16,
// exponent form ("1e16", "1.5e-7") from 1e16 on and below 1e-5.
std::string format_double(double number);

}  // namespace qm::json
