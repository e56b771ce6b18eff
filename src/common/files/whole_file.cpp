#include "common/files/whole_file.hpp"

#include "common/os_error.hpp"
#include "json/utf8.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qm {

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  FileReader reader;
  return reader.read_at(AT_FDCWD, path.c_str()).transform([](std::string_view bytes) { return std::string(bytes); });
}

Result<std::string> read_utf8_file(const std::filesystem::path& path) {
  Result<std::string> text = read_whole_file(path);
  if (text && !json::is_valid_utf8(*text)) return Failure{std::string(json::kNotUtf8Text)};
  return text;
}

Result<std::string_view> FileReader::read_at(int folder_fd, const char* name, Entry entry) {
  const int fd = ::openat(folder_fd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Failure{os_error_text(errno)};
  if (buffer_.empty()) buffer_.resize(16384);
  std::size_t length = 0;
  for (;;) {
    if (length == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::size_t wanted = buffer_.size() - length;
    const ssize_t count = ::read(fd, buffer_.data() + length, wanted);
    if (count > 0) {
      length += static_cast<std::size_t>(count);
      if (entry == Entry::regular_file && static_cast<std::size_t>(count) < wanted) break;
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      const int failure = errno;
      ::close(fd);
      return Failure{os_error_text(failure)};
    }
  }
  ::close(fd);
  return std::string_view(buffer_.data(), length);
}

}  // namespace qm
