/*
 * Gives a test a small exFAT or NTFS disk that is really mounted through FUSE. The constructor
 * checks the machine, makes and formats an image, mounts it and looks at the result; the first of
 * these steps that fails leaves its reason in why_not_ and ends the work. The destructor takes the
 * mount down before the loop device.
 */
#include "support/fuse_game_disk.hpp"

#include <sys/mount.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace test_support {
namespace {

constexpr long kFuseSuperMagic = 0x65735546;
constexpr const char* kImageSize = "16M";

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The command's standard output, without its last line break; empty when it failed.
std::string output_of(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    if (::pclose(pipe) != 0) text.clear();
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

FuseGameDisk::FuseGameDisk(FuseFileSystem kind)
    : image_(folder_.path() / "disk.img"), mount_point_(folder_.path() / "disk") {
  std::filesystem::create_directory(mount_point_);
  if (::geteuid() != 0) {
    why_not_ = "mounting a file system of the test's own is not allowed here; it needs root";
    return;
  }
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    why_not_ = "this machine has no /dev/fuse to mount a FUSE file system with";
    return;
  }
  if (!run("truncate -s " + std::string(kImageSize) + " " + quoted(image_), "making the disk image")) return;
  if (kind == FuseFileSystem::exfat) {
    if (!run("mkfs.exfat " + quoted(image_), "mkfs.exfat (scripts/setup installs exfatprogs)")) return;
    // losetup prints the device it picked, such as /dev/loop0. The name is kept because both the
    // mount and the destructor need it.
    loop_device_ = output_of("losetup --find --show " + quoted(image_) + " 2>/dev/null");
    if (loop_device_.empty()) {
      why_not_ = "no loop device could be attached to the disk image";
      return;
    }
    if (!run("mount.exfat-fuse " + loop_device_ + " " + quoted(mount_point_), "mount.exfat-fuse (exfat-fuse)")) return;
  } else {
    // -F is needed because the target is a plain file, not a block device; -Q skips wiping the
    // whole image.
    if (!run("mkntfs -F -Q " + quoted(image_), "mkntfs (ntfs-3g)")) return;
    if (!run("lowntfs-3g -o ignore_case " + quoted(image_) + " " + quoted(mount_point_), "lowntfs-3g (ntfs-3g)"))
      return;
  }
  struct statfs info {};
  // statfs also succeeds on a folder with nothing mounted, where it reports the file system
  // underneath, so the type has to match as well.
  mounted_ = ::statfs(mount_point_.c_str(), &info) == 0 && info.f_type == kFuseSuperMagic;
  if (!mounted_) why_not_ = "the FUSE file system did not come up at " + mount_point_.string();
}

FuseGameDisk::~FuseGameDisk() {
  // Detached, so a file something still holds open cannot keep the mount; the loop device goes
  // once the FUSE program lets it go.
  if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
  if (!loop_device_.empty()) run("losetup -d " + loop_device_, "detaching the loop device");
}

bool FuseGameDisk::run(const std::string& command, const std::string& what) {
  // A tool that is not installed makes the shell exit with 127, so it is handled like one that ran
  // and failed.
  if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
  why_not_ = what + " did not work here";
  return false;
}

}  // namespace test_support
