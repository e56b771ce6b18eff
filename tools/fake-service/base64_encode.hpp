#pragma once
// Base64 of bytes, as the companion add-on writes the body of its snapshot line.
#include <string>
#include <string_view>

namespace fake_service {

// The standard alphabet; `pad` adds the closing '=' characters.
std::string base64_encode(std::string_view bytes, bool pad = true);

}  // namespace fake_service
