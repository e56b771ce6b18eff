/*
 * Wraps an OpenSSL digest context: construction starts the SHA-256, update() feeds it and
 * finish_hex() closes it and spells the result as text.
 */
#include "app_update/sha256_digest.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace qm::app_update {

void Sha256Digest::Free::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

Sha256Digest::Sha256Digest() : context_(EVP_MD_CTX_new()) {
  // If this throws, the destructor does not run, but context_ is already built and frees the
  // context itself.
  if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
}

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::update(std::string_view bytes) { EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()); }

std::string Sha256Digest::finish_hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_.get(), digest, &length);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int index = 0; index < length; ++index) {
    // High half first, so byte 0x0a becomes "0a" and 32 bytes give 64 digits.
    text += kDigits[digest[index] >> 4];
    text += kDigits[digest[index] & 0x0f];
  }
  return text;
}

}  // namespace qm::app_update
