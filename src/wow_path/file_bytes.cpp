#include "wow_path/file_bytes.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qm::wow_path {

std::optional<std::string> read_file_bytes(const std::filesystem::path& path) {
  return read_file_bytes_at(AT_FDCWD, path.c_str());
}

std::optional<std::string> read_file_bytes_at(int folder_fd, const char* name) {
  // Non-blocking, so a pipe that happens to carry the name cannot stall the caller.
  const int fd = ::openat(folder_fd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      content.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return content;
}

}  // namespace qm::wow_path
