/*
 * Hashes a file by passing each read of up to 16384 bytes to one Sha256 object and finishing it at
 * end of file. A failed open or read ends with the system's text and no digest.
 */
#include "common/files/sha256_file.hpp"

#include "common/os_error.hpp"
#include "common/sha256_text.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace qm {
namespace {

constexpr size_t kChunkBytes = 16384;

struct FileCloser {
  void operator()(const int* fd) const {
    ::close(*fd);
    delete fd;
  }
};

}  // namespace

FileDigest sha256_file(const std::filesystem::path& path) {
  const int raw_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (raw_fd < 0) return {std::nullopt, os_error_text(errno)};
  const std::unique_ptr<int, FileCloser> fd(new int(raw_fd));

  Sha256 digest;
  char buffer[kChunkBytes];
  for (;;) {
    const ssize_t count = ::read(*fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      // An interrupted read delivered no bytes, so repeating it neither skips nor doubles data.
      if (errno == EINTR) continue;
      return {std::nullopt, os_error_text(errno)};
    }
    digest.update(std::string_view(buffer, static_cast<size_t>(count)));
  }

  return {digest.finish_hex(), {}};
}

}  // namespace qm
