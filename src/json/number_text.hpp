#pragma once
#include <string>

namespace qm::json {

// The shortest text that reads back as the same double: integral values keep ".0" below 1e16,
// exponent form ("1e16", "1.5e-7") from 1e16 on and below 1e-5.
std::string format_double(double number);

}  // namespace qm::json
