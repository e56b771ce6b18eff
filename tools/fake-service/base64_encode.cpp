/*
 * Turns bytes into Base64 text, three bytes to four characters; empty input gives empty text.
 */
#include "fake-service/base64_encode.hpp"

#include <algorithm>
#include <cstdint>

namespace fake_service {

std::string base64_encode(std::string_view bytes, bool pad) {
  static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t chunk = 0;
    // The cast keeps bytes above 127 from spreading their sign bit over the chunk.
    for (std::size_t i = 0; i < 3; ++i) chunk = (chunk << 8) | (i < n ? static_cast<unsigned char>(bytes[at + i]) : 0);
    for (std::size_t i = 0; i < 4; ++i) {
      // n bytes need n + 1 characters: "M" gives "TQ", then "==" if padded.
      if (i <= n) {
        out += ALPHABET[(chunk >> (18 - 6 * i)) & 63];
      } else if (pad) {
        out += '=';
      }
    }
  }
  return out;
}

}  // namespace fake_service
