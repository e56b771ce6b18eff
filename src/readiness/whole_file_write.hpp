#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm::readiness {

// Creates or truncates the file and writes the bytes; its folder must exist. The system's error
// text on failure.
std::optional<std::string> write_whole_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace qm::readiness
