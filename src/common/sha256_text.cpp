/*
 * Computes SHA-256 through OpenSSL's EVP interface, with the running state held in a context that
 * each object owns. A digest is fed by any number of `update` calls and ended by one `finish_hex`;
 * `sha256_hex` does this for a single text. Construction and copying throw when OpenSSL cannot
 * provide the context or the algorithm.
 */
#include "common/sha256_text.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace qm {
namespace {

[[noreturn]] void digest_unavailable() { throw std::runtime_error("SHA-256 is not available"); }

}  // namespace

void Sha256::Free::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) digest_unavailable();
}

// Copies the running state into a context of its own, so the two digests can then be fed different
// bytes.
Sha256::Sha256(const Sha256& other) : context_(EVP_MD_CTX_new()) {
  if (!context_ || EVP_MD_CTX_copy_ex(context_.get(), other.context_.get()) != 1) digest_unavailable();
}

Sha256::~Sha256() = default;

void Sha256::update(std::string_view bytes) { EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()); }

std::string Sha256::finish_hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_.get(), digest, &length);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(std::size_t{length} * 2);
  for (unsigned int index = 0; index < length; ++index) {
    // High half first, so byte 0xAF becomes "af" and the 32 bytes give 64 digits.
    text += kDigits[digest[index] >> 4];
    text += kDigits[digest[index] & 0x0f];
  }
  return text;
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 digest;
  digest.update(bytes);
  return digest.finish_hex();
}

bool is_sha256_hex(std::string_view text) {
  return text.size() == 64 && std::ranges::all_of(text, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

}  // namespace qm
