#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The whole content of a file; nothing when it cannot be opened or read (a folder included).
std::optional<std::string> read_file_bytes(const std::filesystem::path& path);

// Reads many small files one after the other into one buffer that only ever grows, so a scan of
// hundreds of TOC files allocates (and clears) nothing per file.
class FileReader {
 public:
  // What the caller knows of the entry: a regular file (as its folder's listing says) has come to
  // its end when a read gives less than was asked, which spares the read that would give nothing.
  enum class Entry { unknown, regular_file };

  // The whole content of an entry of an open folder (`folder_fd` may be AT_FDCWD with a whole
  // path), valid until the next read; nothing when it cannot be opened or read.
  std::optional<std::string_view> read_at(int folder_fd, const char* name, Entry entry = Entry::unknown);

 private:
  std::string buffer_;
};

}  // namespace qm
