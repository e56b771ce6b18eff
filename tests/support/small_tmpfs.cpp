/*
 * Mounts a tmpfs and uses a single filler file inside it to set how much room is left. leave_free
 * drops the old filler, measures the free space and allocates the difference; give_room_back
 * deletes the file.
 */
#include "support/small_tmpfs.hpp"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace test_support {

SmallTmpfs::SmallTmpfs(std::uint64_t size_bytes)
    : mount_point_(folder_.path() / "disk"), filler_(mount_point_ / ".filler") {
  std::filesystem::create_directory(mount_point_);
  const std::string options = "size=" + std::to_string(size_bytes) + ",mode=0755";
  if (::mount("tmpfs", mount_point_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    why_not_ = std::string("mounting a tmpfs of the test's own is not allowed here (") + std::strerror(errno) +
               "); it needs root";
  }
}

SmallTmpfs::~SmallTmpfs() {
  // Detached, so a file something still holds open cannot keep the mount.
  if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
}

std::uint64_t SmallTmpfs::free_bytes() const {
  struct statvfs info {};
  if (::statvfs(mount_point_.c_str(), &info) != 0) throw std::runtime_error("statvfs failed");
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

void SmallTmpfs::leave_free(std::uint64_t bytes) {
  // Measuring without the old filler keeps repeated calls from adding up, and O_EXCL below needs
  // the name to be free.
  give_room_back();
  const std::uint64_t free = free_bytes();
  // Also keeps the unsigned subtraction below from wrapping.
  if (free <= bytes) return;
  const int descriptor = ::open(filler_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) throw std::runtime_error("cannot create the filler file");
  // Reserves real pages, where merely extending the file would take none. With 1048576 bytes free
  // and 4096 to leave, the filler gets 1044480. The error is the return value, not errno.
  const int failure = ::posix_fallocate(descriptor, 0, static_cast<off_t>(free - bytes));
  ::close(descriptor);
  if (failure != 0) throw std::runtime_error(std::string("cannot fill the tmpfs: ") + std::strerror(failure));
}

void SmallTmpfs::give_room_back() { ::unlink(filler_.c_str()); }

}  // namespace test_support
