/*
 * Builds the whole archive in memory: a buffer is sized up front from the entries, the writer
 * fills it, and it is cut to the bytes used. A failure to open the writer throws with the
 * library's message.
 */
#include "fake-service/zip_archive.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace fake_service {

std::string zip_archive(const std::vector<std::pair<std::string, std::string>>& entries) {
  // An estimate with room for headers; names count twice because ZIP repeats them in its central
  // directory. One entry "a.txt" of 100 bytes gives 4096 + 10 + 100 + 256 = 4462.
  std::size_t capacity = 4096;
  for (const auto& [name, content] : entries) capacity += name.size() * 2 + content.size() + 256;
  std::string buffer(capacity, '\0');
  std::size_t used = 0;
  archive* writer = archive_write_new();
  archive_write_set_format_zip(writer);
  archive_write_zip_set_compression_deflate(writer);
  if (archive_write_open_memory(writer, buffer.data(), buffer.size(), &used) != ARCHIVE_OK) {
    const std::string error = archive_error_string(writer);
    archive_write_free(writer);
    throw std::runtime_error(error);
  }
  for (const auto& [name, content] : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    const bool folder = !name.empty() && name.back() == '/';
    archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry, folder ? 0755 : 0644);
    archive_entry_set_size(entry, folder ? 0 : static_cast<la_int64_t>(content.size()));
    archive_write_header(writer, entry);
    if (!folder) archive_write_data(writer, content.data(), content.size());
    archive_entry_free(entry);
  }
  // Closing writes the central directory, so `used` is final only after this.
  archive_write_close(writer);
  archive_write_free(writer);
  buffer.resize(used);
  return buffer;
}

}  // namespace fake_service
