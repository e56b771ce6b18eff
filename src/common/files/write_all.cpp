/*
 * Moves bytes through descriptors that may take or give fewer than asked. The copy hands each read
 * to the writer and reads again only once all of it is written, so one buffer is enough.
 */
#include "common/files/write_all.hpp"

#include "common/os_error.hpp"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace qm {

MaybeFailure write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Failure{os_error_text(errno)};
    }
    // A device that takes nothing and names no reason would have this loop spin forever.
    if (written == 0) return Failure{os_error_text(EIO)};
    // If 10 bytes were offered and 4 taken, the view shrinks to the last 6 and the next write
    // starts there.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

MaybeFailure copy_all(int from, int to) {
  std::vector<char> buffer(std::size_t{1} << 17);
  for (;;) {
    const ssize_t read = ::read(from, buffer.data(), buffer.size());
    if (read < 0) {
      if (errno == EINTR) continue;
      return Failure{os_error_text(errno)};
    }
    if (read == 0) return std::nullopt;
    QM_TRY(write_all(to, std::string_view(buffer.data(), static_cast<std::size_t>(read))));
  }
}

}  // namespace qm
