#include "common/sha256_text.hpp"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace qm {

std::string sha256_hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int index = 0; index < length; ++index) {
    text += hex[digest[index] >> 4];
    text += hex[digest[index] & 0x0f];
  }
  return text;
}

}  // namespace qm
