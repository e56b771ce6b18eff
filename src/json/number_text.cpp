#include "json/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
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

std::string number_text(const Value& number) {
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
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
  auto [negative, digits, exponent] = shortest_digits(number);
  std::string out = negative ? "-" : "";
  // The first digit stands for 10^exponent.
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return out + "0";
  const int whole = exponent + 1;  // digits before the point
  const int length = static_cast<int>(digits.size());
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
