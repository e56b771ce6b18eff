/*
 * Makes a new file or link at a target path from one source. The source is opened and checked, or
 * its link text read, before anything at the target is cleared, so an unreadable source costs the
 * old entry nothing. Only then is the new entry made, by calls that refuse a name already taken.
 * Failures come back as the system's error text, and the first one ends the copy.
 */
#include "common/files/file_copy.hpp"

#include "common/files/owned_descriptor.hpp"
#include "common/files/write_all.hpp"
#include "common/os_error.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace qm {
namespace {

namespace fs = std::filesystem;

MaybeFailure clear_target(const fs::path& target, ExistingEntry existing) {
  if (existing == ExistingEntry::fail) return std::nullopt;
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return Failure{os_error_text(errno)};
  }
  // A folder is left for the later exclusive create or `symlink` to fail on with EEXIST.
  if (S_ISDIR(info.st_mode)) return std::nullopt;
  if (::unlink(target.c_str()) != 0) return Failure{os_error_text(errno)};
  return std::nullopt;
}

MaybeFailure fill(int from, int to, mode_t mode, Flush flush) {
  // `fchmod` ignores the umask, so 0664 arrives as 0664; the mask drops the set-user-ID,
  // set-group-ID and sticky bits.
  if (::fchmod(to, mode & 0777) != 0) return Failure{os_error_text(errno)};
  QM_TRY(copy_all(from, to));
  if (flush == Flush::to_disk && ::fsync(to) != 0) return Failure{os_error_text(errno)};
  return std::nullopt;
}

}  // namespace

MaybeFailure copy_file_whole(const fs::path& source, const fs::path& target, ExistingEntry existing, Flush flush) {
  // Without O_NONBLOCK a named pipe would hold the open until something writes to it.
  const OwnedDescriptor from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (from.value < 0) return Failure{os_error_text(errno)};
  struct stat info {};
  if (::fstat(from.value, &info) != 0) return Failure{os_error_text(errno)};
  if (!S_ISREG(info.st_mode)) return Failure{os_error_text(S_ISDIR(info.st_mode) ? EISDIR : EINVAL)};
  QM_TRY(clear_target(target, existing));
  // O_EXCL also fails on an entry that appeared after the clearing, even a dangling link. Mode
  // 0600 keeps other users out until `fill` sets the real permissions.
  const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (to < 0) return Failure{os_error_text(errno)};
  MaybeFailure failure = fill(from.value, to, info.st_mode, flush);
  // `close` can report a late write error, which counts as a failed copy, but it never replaces an
  // earlier reason.
  if (::close(to) != 0 && !failure) failure = Failure{os_error_text(errno)};
  if (failure) ::unlink(target.c_str());
  return failure;
}

MaybeFailure copy_link(const fs::path& source, const fs::path& target, ExistingEntry existing) {
  std::error_code error;
  const fs::path points_to = fs::read_symlink(source, error);
  if (error) return Failure{os_error_text(error)};
  QM_TRY(clear_target(target, existing));
  if (::symlink(points_to.c_str(), target.c_str()) != 0) return Failure{os_error_text(errno)};
  return std::nullopt;
}

MaybeFailure copy_file_or_link(const fs::path& source, const fs::path& target, ExistingEntry existing) {
  struct stat info {};
  if (::lstat(source.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return copy_link(source, target, existing);
  return copy_file_whole(source, target, existing);
}

}  // namespace qm
