/*
 * Reads a file block by block until its end and answers the bytes, or the system's error text.
 */
#include "common/whole_file.hpp"

#include "common/os_error.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qm {

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  // O_NONBLOCK keeps the open from waiting when the path is a FIFO without a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Failure{os_error_text(errno)};
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      content.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      // Saved first because close may overwrite errno.
      const int failure = errno;
      ::close(fd);
      return Failure{os_error_text(failure)};
    }
  }
  ::close(fd);
  return content;
}

}  // namespace qm
