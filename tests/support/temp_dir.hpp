#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace test_support {

// A fresh folder under the system temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder, creating its parent folders.
  std::filesystem::path write(std::string_view relative, std::string_view content) const;

 private:
  std::filesystem::path path_;
};

// Reads a whole file as bytes.
std::string read_file(const std::filesystem::path& path);

// Every regular file below `folder`, by its path relative to it, with its bytes.
std::map<std::string, std::string> file_tree(const std::filesystem::path& folder);

// Every entry below `folder` by its relative path, links never followed: a file as its bytes, a
// link as "-> {its target text}", a folder as "/".
std::map<std::string, std::string> entry_tree(const std::filesystem::path& folder);

}  // namespace test_support
