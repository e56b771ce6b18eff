#include "json/number_text.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace qm::json {

ShortestDigits shortest_digits(double number) {
  char buffer[64];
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
  shortest.exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  return shortest;
}

std::string format_double(double number) {
  const auto [negative, digits, exponent] = shortest_digits(number);
  std::string out = negative ? "-" : "";
  const int length = static_cast<int>(digits.size());
  // The value lies in [10^(magnitude-1), 10^magnitude).
  const int magnitude = exponent + 1;
  const int trailing = magnitude - length;

  if (trailing >= 0 && magnitude <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(trailing), '0');
    out += ".0";
  } else if (magnitude > 0 && magnitude <= 16) {
    out += digits.substr(0, static_cast<std::size_t>(magnitude));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(magnitude));
  } else if (magnitude > -5 && magnitude <= 0) {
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

}  // namespace qm::json
