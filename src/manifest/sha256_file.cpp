/*
 * Computes the SHA-256 of a file by streaming it through an OpenSSL digest context in fixed-size
 * chunks, so memory use doesn't grow with the file. The descriptor and the context are held by
 * owning pointers, which release them on every return path. A result carries either the lower-case
 * hex digest or an error text.
 */
#include "manifest/sha256_file.hpp"

#include "common/os_error.hpp"

#include <openssl/evp.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace qm::manifest {
namespace {

constexpr size_t kChunkBytes = 16384;

struct FileCloser {
  void operator()(const int* fd) const {
    ::close(*fd);
    delete fd;
  }
};

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The high half of a byte comes first and leading zeros stay: 0x0a gives "0a", so n bytes give 2n
// characters.
std::string hex_lower(const unsigned char* bytes, unsigned int length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0x0f]);
  }
  return text;
}

}  // namespace

FileDigest sha256_file(const std::filesystem::path& path) {
  const int raw_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (raw_fd < 0) return {std::nullopt, os_error_text(errno)};
  const std::unique_ptr<int, FileCloser> fd(new int(raw_fd));

  const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    return {std::nullopt, "SHA-256 digest is unavailable"};
  }

  unsigned char buffer[kChunkBytes];
  for (;;) {
    // A read may return fewer bytes than asked for, so only `count` bytes are hashed; 0 means end
    // of file.
    const ssize_t count = ::read(*fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      // A signal interrupted the read before it delivered data, so repeating it loses nothing.
      if (errno == EINTR) continue;
      return {std::nullopt, os_error_text(errno)};
    }
    EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(count));
  }

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  return {hex_lower(digest, length), {}};
}

}  // namespace qm::manifest
