#pragma once
// A small case-insensitive file system of the test's own, as players keep the game on the drive
// they share with Windows: exFAT through exfat-fuse on a loop device, or NTFS through
// `lowntfs-3g -o ignore_case` on an image file, made in a fresh folder and unmounted with the
// object, also when a check fails. Mounting needs root, /dev/fuse and the tools scripts/setup
// installs; where any is missing, `mounted()` is false and `why_not()` says why, for the test to
// skip with.
#include "support/temp_dir.hpp"

#include <filesystem>
#include <string>

namespace test_support {

enum class FuseFileSystem { exfat, ntfs_ignoring_case };

class FuseGameDisk {
 public:
  explicit FuseGameDisk(FuseFileSystem kind);
  ~FuseGameDisk();
  FuseGameDisk(const FuseGameDisk&) = delete;
  FuseGameDisk& operator=(const FuseGameDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  const std::filesystem::path& path() const { return mount_point_; }

 private:
  bool run(const std::string& command, const std::string& what);

  TempDir folder_;
  std::filesystem::path image_;
  std::filesystem::path mount_point_;
  std::string loop_device_;
  bool mounted_ = false;
  std::string why_not_;
};

}  // namespace test_support
