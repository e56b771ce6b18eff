/*
 * Decides whether a directory looks like the retail game by its name or by one telling entry
 * inside it. The name is tried before the look-ups in the folder, the first match ends the test,
 * and a status that cannot be read counts as no match.
 */
#include "wow_path/retail_folder.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/text/text.hpp"

namespace qm::wow_path {

namespace fs = std::filesystem;

namespace {

bool holds(const fs::path& folder, std::string_view name, fs::file_type type) {
  auto entry = find_entry_ignoring_case(folder, name);
  std::error_code error;
  return entry && fs::status(*entry, error).type() == type;
}

}  // namespace

bool is_retail_folder(const fs::path& path) {
  std::error_code error;
  if (!fs::is_directory(path, error)) return false;
  return equals_ignoring_ascii_case(path.filename().string(), "_retail_") ||
         holds(path, "Wow.exe", fs::file_type::regular) || holds(path, "Interface", fs::file_type::directory) ||
         holds(path, "Data", fs::file_type::directory);
}

}  // namespace qm::wow_path
