#pragma once
// Reading one whole file when the reason it cannot be read matters to the caller.
#include "json/result.hpp"

#include <filesystem>
#include <string>

namespace qm {

// The file's bytes, or the system's error text ("No such file or directory (os error 2)" for a
// missing one).
Result<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace qm
