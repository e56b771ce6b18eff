/*
 * Words the values and mismatches that readers report. A describe function first turns the value
 * into a phrase, which invalid_type or invalid_value then sets beside what was expected, as in
 * "invalid type: integer `5`, expected a string".
 */
#include "json/unexpected.hpp"

#include "json/number_text.hpp"
#include "json/quoted_literal.hpp"

namespace qm::json {

std::string describe_number(const Number& number) {
  if (const auto* unsigned_value = std::get_if<std::uint64_t>(&number)) {
    return "integer `" + std::to_string(*unsigned_value) + "`";
  }
  if (const auto* signed_value = std::get_if<std::int64_t>(&number)) {
    return "integer `" + std::to_string(*signed_value) + "`";
  }
  // Both integer forms were ruled out above, so the number must hold a double here; std::get would
  // throw on anything else.
  return "floating point `" + format_double(std::get<double>(number)) + "`";
}

std::string describe_string(std::string_view text) { return "string " + quoted_literal(text, C1Controls::escaped); }

std::string describe_bool(bool flag) { return flag ? "boolean `true`" : "boolean `false`"; }

std::string invalid_type(std::string_view met, std::string_view expected) {
  return "invalid type: " + std::string(met) + ", expected " + std::string(expected);
}

std::string invalid_value(std::string_view met, std::string_view expected) {
  return "invalid value: " + std::string(met) + ", expected " + std::string(expected);
}

}  // namespace qm::json
