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
  // Read straight into the result, growing it while the file goes on.
  std::string content(16384, '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == content.size()) content.resize(content.size() * 2);
    const ssize_t count = ::read(fd, content.data() + length, content.size() - length);
    if (count > 0) {
      length += static_cast<std::size_t>(count);
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  content.resize(length);
  return content;
}

}  // namespace qm::wow_path
