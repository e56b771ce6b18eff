#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace qm::wow_path {

// The whole content of a file; nothing when it cannot be opened or read (a folder included).
std::optional<std::string> read_file_bytes(const std::filesystem::path& path);

}  // namespace qm::wow_path
