/*
 * Reads a file to its end through a reusable buffer; the single-file function uses a short-lived
 * reader for this.
 */
#include "common/file_bytes.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace qm {

std::optional<std::string> read_file_bytes(const std::filesystem::path& path) {
  FileReader reader;
  // Copied because the view points into the reader's buffer, which goes away with this function.
  if (auto bytes = reader.read_at(AT_FDCWD, path.c_str())) return std::string(*bytes);
  return std::nullopt;
}

std::optional<std::string_view> FileReader::read_at(int folder_fd, const char* name, Entry entry) {
  // Non-blocking, so a pipe that happens to carry the name cannot stall the caller.
  const int fd = ::openat(folder_fd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  if (buffer_.empty()) buffer_.resize(16384);
  std::size_t length = 0;
  for (;;) {
    // A file of exactly 16384 bytes fills the buffer, so it grows to 32768 and one more read finds
    // the end.
    if (length == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::size_t wanted = buffer_.size() - length;
    const ssize_t count = ::read(fd, buffer_.data() + length, wanted);
    if (count > 0) {
      length += static_cast<std::size_t>(count);
      if (entry == Entry::regular_file && static_cast<std::size_t>(count) < wanted) break;
    } else if (count == 0) {
      // Zero bytes mean the end of the file; an interrupted read falls through both branches and
      // is tried again.
      break;
    } else if (errno != EINTR) {
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return std::string_view(buffer_.data(), length);
}

}  // namespace qm
