#pragma once
// How the readers name the value they met in "invalid type: {}, expected {}".
#include "json/source.hpp"

#include <string>
#include <string_view>

namespace qm::json {

std::string describe_number(const Number& number);   // integer `5`, floating point `2.5`
std::string describe_string(std::string_view text);  // string "a\tb", escaped for people
std::string describe_bool(bool flag);                // boolean `true`

std::string invalid_type(std::string_view met, std::string_view expected);
std::string invalid_value(std::string_view met, std::string_view expected);

}  // namespace qm::json
