/*
 * Joins file name, reason and local time into a sibling name, then counts up from 2 until nothing
 * holds it. It only picks the name; moving the file is left to the caller.
 */
#include "common/files/aside_path.hpp"

#include "common/time/local_time.hpp"

#include <chrono>
#include <string>
#include <system_error>

namespace qm {
namespace {

// Links are not followed, so a dangling link counts as taken, as does a path whose status cannot
// be read.
bool is_taken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::filesystem::path unused_aside_path(const std::filesystem::path& file, std::string_view reason) {
  const std::string base = file.filename().string() + "." + std::string(reason) + "-" +
                           format_folder_stamp_with_millis(std::chrono::system_clock::now());
  std::filesystem::path aside = file.parent_path() / base;
  for (int counter = 2; is_taken(aside); ++counter) aside = file.parent_path() / (base + "-" + std::to_string(counter));
  return aside;
}

}  // namespace qm
