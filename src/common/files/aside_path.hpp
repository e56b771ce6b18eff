#pragma once
// Where a file is kept when the app must move it out of the way without losing it: beside it, as
// "{name}.{reason}-{local stamp with milliseconds}", with "-2", "-3", ... when that name is taken.
#include <filesystem>
#include <string_view>

namespace qm {

std::filesystem::path unused_aside_path(const std::filesystem::path& file, std::string_view reason);

}  // namespace qm
