#include "common/data_folder_lock.hpp"

#include "common/input_limits.hpp"
#include "common/os_error.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <system_error>
#include <utility>

namespace qm {
namespace {

std::string this_host() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The record the holder keeps in the lock file: "{pid} {host name}\n". The holder's id is only
// worth showing on the machine it runs on (a home may be shared between machines).
std::string holder_record() { return std::to_string(::getpid()) + " " + this_host() + "\n"; }

// The lock file is the app's own file on disk, which anyone may have edited: a record of any
// other form, or of another machine, names nobody.
std::optional<pid_t> read_holder(int descriptor) {
  char buffer[limits::kMaxLockRecordBytes];
  ssize_t count;
  do {
    count = ::pread(descriptor, buffer, sizeof buffer, 0);
  } while (count < 0 && errno == EINTR);
  if (count <= 0 || static_cast<std::size_t>(count) == sizeof buffer) return std::nullopt;
  const std::string_view record(buffer, static_cast<std::size_t>(count));
  const auto space = record.find(' ');
  if (space == std::string_view::npos || !record.ends_with('\n')) return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(record.data(), record.data() + space, pid);
  if (error != std::errc() || end != record.data() + space || pid <= 0) return std::nullopt;
  const std::string host = this_host();
  if (host.empty() || record.substr(space + 1, record.size() - space - 2) != host) return std::nullopt;
  return pid;
}

// Best effort: the lock holds whether or not the record could be written.
void write_holder(int descriptor) {
  const std::string record = holder_record();
  if (::ftruncate(descriptor, 0) != 0) return;
  [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, record.data(), record.size(), 0);
}

}  // namespace

std::string already_running_text(std::optional<pid_t> holder) {
  std::string text = "Quillmarrow is already running for this data folder";
  if (holder) text += " (process " + std::to_string(*holder) + ")";
  return text + ".";
}

DataFolderLockAttempt DataFolderLock::take(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Failure{os_error_text(error)};
  const std::filesystem::path file = folder / kInstanceLockName;
  // Never through a link: the lock must be this folder's own file.
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) return Failure{os_error_text(errno)};
  int locked;
  do {
    locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error_number = errno;
    std::optional<pid_t> holder = error_number == EWOULDBLOCK ? read_holder(descriptor) : std::nullopt;
    ::close(descriptor);
    if (error_number == EWOULDBLOCK) return DataFolderTaken{holder};
    return Failure{os_error_text(error_number)};
  }
  write_holder(descriptor);
  return DataFolderLock(folder, descriptor);
}

DataFolderLock::DataFolderLock(std::filesystem::path folder, int descriptor)
    : folder_(std::move(folder)), descriptor_(descriptor) {}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

// Closing the descriptor drops the lock; the record stays for the next holder to replace.
DataFolderLock::~DataFolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace qm
