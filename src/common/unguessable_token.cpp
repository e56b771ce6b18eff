/*
 * Draws 32 bytes from OpenSSL's random generator and writes them as 64 lower-case hex digits, the
 * high half of each byte first; if the generator fails, it throws instead of returning a token.
 */
#include "common/unguessable_token.hpp"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace qm {

std::string unguessable_token() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("the system's random generator is not available");
  constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  token.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    token += kDigits[byte >> 4];
    token += kDigits[byte & 0x0f];
  }
  return token;
}

}  // namespace qm
