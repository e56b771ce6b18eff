#include "common/files/whole_file.hpp"

#include "common/files/owned_descriptor.hpp"
#include "common/os_error.hpp"
#include "json/utf8_sequences.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qm {

namespace {

constexpr std::size_t kFirstBufferBytes = 16384;

// Reads the open file from its position to its end into `buffer`, from the buffer's start,
// doubling it whenever it is full; the count of bytes read, or the system's error text. A regular
// file has come to its end when a read gives less than was asked.
Result<std::size_t> read_to_end(int fd, std::string& buffer, bool regular_file) {
  std::size_t length = 0;
  for (;;) {
    if (length == buffer.size()) buffer.resize(buffer.size() * 2);
    const std::size_t wanted = buffer.size() - length;
    const ssize_t count = ::read(fd, buffer.data() + length, wanted);
    if (count > 0) {
      length += static_cast<std::size_t>(count);
      if (regular_file && static_cast<std::size_t>(count) < wanted) return length;
    } else if (count == 0) {
      return length;
    } else if (errno != EINTR) {
      return Failure{os_error_text(errno)};
    }
  }
}

}  // namespace

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  const OwnedDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.value < 0) return Failure{os_error_text(errno)};
  // Room for a regular file's bytes and one more, so they go straight into the answer, which is
  // then the only copy of them held, and the read that meets the end asks for more than is left.
  struct stat info {};
  const bool sized = ::fstat(fd.value, &info) == 0 && S_ISREG(info.st_mode);
  std::string bytes(std::max(sized ? static_cast<std::size_t>(info.st_size) + 1 : 0, kFirstBufferBytes), '\0');
  const std::size_t length = QM_TRY(read_to_end(fd.value, bytes, false));
  bytes.resize(length);
  return bytes;
}

Result<std::string> read_utf8_file(const std::filesystem::path& path) {
  Result<std::string> text = read_whole_file(path);
  if (text && !json::is_valid_utf8(*text)) return Failure{std::string(json::kNotUtf8Text)};
  return text;
}

Result<std::string_view> FileReader::read_at(int folder_fd, const char* name, Entry entry) {
  const OwnedDescriptor fd(::openat(folder_fd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.value < 0) return Failure{os_error_text(errno)};
  if (buffer_.empty()) buffer_.resize(kFirstBufferBytes);
  const std::size_t length = QM_TRY(read_to_end(fd.value, buffer_, entry == Entry::regular_file));
  return std::string_view(buffer_.data(), length);
}

}  // namespace qm
