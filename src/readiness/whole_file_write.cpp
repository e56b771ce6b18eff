/*
 * Writes bytes to a file through C stdio, straight into the target, so a failure midway can leave
 * it incomplete.
 */
#include "readiness/whole_file_write.hpp"

#include "common/os_error.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace qm::readiness {

std::optional<std::string> write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return os_error_text(errno);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return os_error_text(errno);
  // Closing flushes buffered bytes, so a write error may surface only here. Releasing first
  // prevents a second close.
  if (std::fclose(file.release()) != 0) return os_error_text(errno);
  return std::nullopt;
}

}  // namespace qm::readiness
