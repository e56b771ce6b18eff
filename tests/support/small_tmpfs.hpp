#pragma once
// A small file system of the test's own that really fills up: a tmpfs mounted at a fresh folder
// for as long as the object lives, and unmounted with it, also when a check fails. Mounting needs
// root (the suite runs as root in CI); where it is not allowed, `mounted()` is false and
// `why_not()` says why, for the test to skip with.
#include "support/temp_dir.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace test_support {

class SmallTmpfs {
 public:
  explicit SmallTmpfs(std::uint64_t size_bytes);
  ~SmallTmpfs();
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  const std::filesystem::path& path() const { return mount_point_; }

  // Takes up the room until about `bytes` stay free (the file system counts whole pages).
  void leave_free(std::uint64_t bytes);
  // Gives back the room `leave_free` took.
  void give_room_back();

 private:
  std::uint64_t free_bytes() const;

  TempDir folder_;
  std::filesystem::path mount_point_;
  std::filesystem::path filler_;
  bool mounted_ = false;
  std::string why_not_;
};

}  // namespace test_support
