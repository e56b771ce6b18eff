/*
 * Unpacks a ZIP file in a single pass. extract_zip_guarded opens the reader and takes each header
 * in turn; stored_name and entry_target turn it into a path, and then either a folder is made or
 * write_entry_file streams the data through an OutputFile. Each entry is judged just before it is
 * written, so a refused name can come after files already on disk. Failures travel up as optional
 * error texts, and an empty optional means success.
 */
#include "install/archive_extraction.hpp"

#include "common/os_error.hpp"
#include "common/path_helpers.hpp"
#include "install/lexical_path.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string_view>
#include <system_error>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

using ArchiveReader = std::unique_ptr<archive, decltype(&archive_read_free)>;

constexpr std::size_t kReadBlock = 64 * 1024;

std::string reader_error(archive* reader) {
  const char* text = archive_error_string(reader);
  return text ? text : "unknown archive error";
}

// The name as stored: the UTF-8 form when the archive has one, else the raw bytes.
std::string stored_name(archive_entry* entry) {
  if (const char* name = archive_entry_pathname_utf8(entry)) return name;
  if (const char* name = archive_entry_pathname(entry)) return name;
  return {};
}

bool has_drive_prefix(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// Where the entry goes, or nothing when it would leave the root. Archives made on Windows use
// "\" as a separator; a name that starts with a separator or a drive is absolute.
std::optional<fs::path> entry_target(const fs::path& root, std::string_view name) {
  const std::string relative = with_forward_slashes(name);
  if (relative.starts_with('/') || has_drive_prefix(relative)) return std::nullopt;
  // Normalized before the comparison, so that ".." is resolved first: "a/../b" stays below the
  // root as b, while "a/../../b" ends up beside it and gets no target.
  fs::path target = normalize_path_lexically(root / relative);
  if (!lies_within_lexically(target, root)) return std::nullopt;
  return target;
}

class OutputFile {
public:
  ~OutputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  // Replaces a file of that name; never follows a link at the target.
  std::optional<std::string> open(const fs::path& path) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor_ < 0) return os_error_text(errno);
    return std::nullopt;
  }
  std::optional<std::string> write(const char* bytes, std::size_t size) {
    // The system may take fewer bytes than offered: if 40000 of 65536 are taken, the loop goes on
    // with the remaining 25536. An empty text makes no call and leaves an empty file.
    while (size > 0) {
      const ssize_t written = ::write(descriptor_, bytes, size);
      if (written < 0) {
        if (errno == EINTR) continue;
        return os_error_text(errno);
      }
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
    return std::nullopt;
  }
  std::optional<std::string> close() {
    const int result = ::close(descriptor_);
    // Cleared even when closing failed, so that the destructor does not close the same number
    // again, by when it might belong to another file.
    descriptor_ = -1;
    if (result != 0) return os_error_text(errno);
    return std::nullopt;
  }

private:
  int descriptor_ = -1;
};

std::optional<std::string> write_entry_file(archive* reader, archive_entry* entry, const fs::path& target) {
  std::error_code error;
  // An archive need not hold entries for its folders, so a file's parents are made here.
  fs::create_directories(target.parent_path(), error);
  if (error) return os_error_text(error);
  OutputFile file;
  if (auto failure = file.open(target)) return failure;
  // A link is never made: its stored target text becomes the file's content.
  if (archive_entry_filetype(entry) == AE_IFLNK) {
    const char* link = archive_entry_symlink(entry);
    const std::string_view text = link ? link : "";
    if (auto failure = file.write(text.data(), text.size())) return failure;
    return file.close();
  }
  std::array<char, kReadBlock> buffer{};
  for (;;) {
    const la_ssize_t read = archive_read_data(reader, buffer.data(), buffer.size());
    if (read < 0) return reader_error(reader);
    // Zero marks the end of this entry's data, not of the archive.
    if (read == 0) break;
    if (auto failure = file.write(buffer.data(), static_cast<std::size_t>(read))) return failure;
  }
  // Closed here and not left to the destructor, which would drop an error that the system reports
  // only on closing.
  return file.close();
}

}  // namespace

std::optional<std::string> extract_zip_guarded(const fs::path& payload, const fs::path& root) {
  std::error_code error;
  fs::create_directories(root, error);
  if (error) return os_error_text(error);

  ArchiveReader reader(archive_read_new(), &archive_read_free);
  if (!reader) return std::string("archive reader could not be created");
  archive_read_support_format_zip_seekable(reader.get());
  archive_read_support_filter_none(reader.get());
  if (archive_read_open_filename(reader.get(), payload.c_str(), kReadBlock) != ARCHIVE_OK)
    return reader_error(reader.get());

  // Made absolute and normalized once, so that each target is compared with the root in the same
  // form.
  const fs::path guarded_root = normalize_path_lexically(fs::absolute(root, error));
  if (error) return os_error_text(error);
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // The library's codes fall with severity: an entry with ARCHIVE_WARN is still extracted, while
    // ARCHIVE_FAILED and ARCHIVE_FATAL lie below it and end the extraction.
    if (status < ARCHIVE_WARN) return reader_error(reader.get());

    const std::string name = stored_name(entry);
    const auto target = entry_target(guarded_root, name);
    if (!target) return "Zip entry escapes extraction root: " + name;
    // A name ending in a separator is a folder entry.
    if (name.ends_with('/') || name.ends_with('\\')) {
      fs::create_directories(*target, error);
      if (error) return os_error_text(error);
      continue;
    }
    if (auto failure = write_entry_file(reader.get(), entry, *target)) return failure;
  }
  return std::nullopt;
}

}  // namespace qm::install
