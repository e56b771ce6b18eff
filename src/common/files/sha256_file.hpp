#pragma once
// The SHA-256 of a downloaded file, checked against a package's pinned digest.
#include <filesystem>
#include <optional>
#include <string>

namespace qm {

struct FileDigest {
  // 64 lower-case hexadecimal characters; absent when the file could not be read.
  std::optional<std::string> hex;
  // The operating system's text when opening or reading failed.
  std::string error;
};

// Streams the file through a fixed 16 KiB buffer, so memory use does not grow with its size.
FileDigest sha256_file(const std::filesystem::path& path);

}  // namespace qm
