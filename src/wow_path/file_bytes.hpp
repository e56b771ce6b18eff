#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace qm::wow_path {

// The whole content of a file; nothing when it cannot be opened or read (a folder included).
std::optional<std::string> read_file_bytes(const std::filesystem::path& path);

// The same for an entry of an open folder, which spares the look-up of the whole path when many
// files of one folder tree are read.
std::optional<std::string> read_file_bytes_at(int folder_fd, const char* name);

}  // namespace qm::wow_path
