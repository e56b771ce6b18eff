#pragma once
// Base64 with the standard alphabet (A-Z, a-z, 0-9, "+", "/"), strict about its form: the bits
// left over after the last byte must be zero, and padding is either required in its canonical
// form or not allowed at all.
#include "base/result.hpp"

#include <string>
#include <string_view>

namespace qm::scout {

enum class Base64Padding { canonical, none };

// The bytes, or the fault: "Invalid symbol {byte}, offset {index}.", "Invalid input length: {n}",
// "Invalid last symbol {byte}, offset {index}." or "Invalid padding".
Result<std::string> decode_base64(std::string_view text, Base64Padding padding);

}  // namespace qm::scout
