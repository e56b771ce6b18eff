#pragma once
// The one reader of whole files: one file with the system's reason when it cannot be read, as bytes
// or as UTF-8 text, and many small files one after the other into one buffer. A file is opened
// without blocking, so a pipe that happens to carry the name cannot stall the caller.
#include "base/result.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace qm {

// The file's bytes, read straight into the answer so a large file is held once; or the system's
// error text ("No such file or directory (os error 2)" for a missing one, "Is a directory (os
// error 21)" for a folder).
Result<std::string> read_whole_file(const std::filesystem::path& path);

// The file's bytes when they are UTF-8, else "stream did not contain valid UTF-8"; or the
// system's error text.
Result<std::string> read_utf8_file(const std::filesystem::path& path);

// Reads many small files one after the other into one buffer that only ever grows, so a scan of
// hundreds of TOC files allocates (and clears) nothing per file.
class FileReader {
 public:
  // What the caller knows of the entry: a regular file (as its folder's listing says) has come to
  // its end when a read gives less than was asked, which spares the read that would give nothing.
  enum class Entry { unknown, regular_file };

  // The whole content of an entry of an open folder (`folder_fd` may be AT_FDCWD with a whole
  // path), valid until the next read; or the system's error text.
  Result<std::string_view> read_at(int folder_fd, const char* name, Entry entry = Entry::unknown);

 private:
  std::string buffer_;
};

}  // namespace qm
