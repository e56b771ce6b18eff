#include "install/archive/archive_extraction.hpp"

#include "common/files/lexical_path.hpp"
#include "common/files/write_all.hpp"
#include "common/os_error.hpp"
#include "common/outside_names.hpp"
#include "common/text/utf8.hpp"
#include "install/archive/archive_entry_places.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

using ArchiveReader = std::unique_ptr<archive, decltype(&archive_read_free)>;

constexpr std::size_t kReadBlock = std::size_t{64} * 1024;

std::string reader_error(archive* reader) {
  const char* text = archive_error_string(reader);
  return text ? text : "unknown archive error";
}

// The entry's name as stored: the UTF-8 form when the archive has one, else the raw bytes, which
// must be UTF-8 themselves. Nothing when the reader could not decode it at all.
std::optional<std::string> stored_name(archive_entry* entry) {
  if (const char* name = archive_entry_pathname_utf8(entry)) return name;
  if (const char* name = archive_entry_pathname(entry)) return name;
  return std::nullopt;
}

// A refusal for the entry at `position` (counted from 1) whose name is not text.
std::string undecodable_name(std::size_t position, const std::optional<std::string>& raw) {
  std::string text = "Zip entry " + std::to_string(position) + " has a name that is not valid UTF-8";
  if (raw) text += ": " + shown_outside_text(*raw);
  return text;
}

std::string too_many_entries(const ArchiveLimits& limits) {
  return "Zip archive holds more than " + std::to_string(limits.max_entries) + " entries.";
}

std::string expands_too_far(const ArchiveLimits& limits) {
  return "Zip archive expands to more than " + std::to_string(limits.max_expanded_bytes) + " bytes.";
}

// The payload opened for reading its entries one after the other, or the reader's text.
Result<ArchiveReader> open_archive(const fs::path& payload) {
  ArchiveReader reader(archive_read_new(), &archive_read_free);
  if (!reader) return Failure{"archive reader could not be created"};
  archive_read_support_format_zip_seekable(reader.get());
  archive_read_support_filter_none(reader.get());
  if (archive_read_open_filename(reader.get(), payload.c_str(), kReadBlock) != ARCHIVE_OK)
    return Failure{reader_error(reader.get())};
  return reader;
}

// Every entry's place, from the names and recorded sizes alone: a refused name or an archive
// over its limits is answered before anything is written.
Result<std::vector<ArchiveEntryPlace>> plan_entries(const fs::path& payload, const fs::path& root,
                                                    const ArchiveLimits& limits) {
  ArchiveReader opened = QM_TRY(open_archive(payload));
  archive* reader = opened.get();
  ArchiveEntryPlaces places(root);
  std::vector<ArchiveEntryPlace> planned;
  std::uint64_t recorded_bytes = 0;
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader, &entry);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN) return Failure{reader_error(reader)};
    // A name flagged UTF-8 that is not comes back as a warning and no name at all.
    const std::optional<std::string> name = stored_name(entry);
    if (!name || !is_valid_utf8(*name)) return Failure{undecodable_name(planned.size() + 1, name)};
    if (planned.size() == limits.max_entries) return Failure{too_many_entries(limits)};
    if (archive_entry_size_is_set(entry)) {
      const auto size = static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(entry), 0));
      if (size > limits.max_expanded_bytes - recorded_bytes) return Failure{expands_too_far(limits)};
      recorded_bytes += size;
    }
    ArchiveEntryPlace place = QM_TRY(places.place(*name));
    planned.push_back(std::move(place));
  }
  return planned;
}

class OutputFile {
 public:
  ~OutputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  // Replaces a file of that name; never follows a link at the target.
  MaybeFailure open(const fs::path& path) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor_ < 0) return Failure{os_error_text(errno)};
    return std::nullopt;
  }
  MaybeFailure write(const char* bytes, std::size_t size) { return write_all(descriptor_, {bytes, size}); }
  MaybeFailure close() {
    const int result = ::close(descriptor_);
    descriptor_ = -1;
    if (result != 0) return Failure{os_error_text(errno)};
    return std::nullopt;
  }

 private:
  int descriptor_ = -1;
};

// What the archive may still expand to; a reader that yields more than an entry recorded is
// stopped here too.
struct ByteBudget {
  std::uint64_t left;
  std::string exhausted;
};

MaybeFailure write_entry_file(archive* reader, archive_entry* entry, const fs::path& target, ByteBudget& budget) {
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) return Failure{os_error_text(error)};
  OutputFile file;
  QM_TRY(file.open(target));
  // A link is never made: its stored target text becomes the file's content.
  if (archive_entry_filetype(entry) == AE_IFLNK) {
    const char* link = archive_entry_symlink(entry);
    const std::string_view text = link ? link : "";
    QM_TRY(file.write(text.data(), text.size()));
    return file.close();
  }
  std::array<char, kReadBlock> buffer{};
  for (;;) {
    const la_ssize_t read = archive_read_data(reader, buffer.data(), buffer.size());
    if (read < 0) return Failure{reader_error(reader)};
    if (read == 0) break;
    if (static_cast<std::uint64_t>(read) > budget.left) return Failure{budget.exhausted};
    budget.left -= static_cast<std::uint64_t>(read);
    QM_TRY(file.write(buffer.data(), static_cast<std::size_t>(read)));
  }
  return file.close();
}

}  // namespace

MaybeFailure extract_zip_guarded(const fs::path& payload, const fs::path& root, const ArchiveLimits& limits) {
  std::error_code error;
  fs::create_directories(root, error);
  if (error) return Failure{os_error_text(error)};
  const fs::path guarded_root = normalize_path_lexically(fs::absolute(root, error));
  if (error) return Failure{os_error_text(error)};

  const std::vector<ArchiveEntryPlace> planned = QM_TRY(plan_entries(payload, guarded_root, limits));

  ArchiveReader opened = QM_TRY(open_archive(payload));
  archive* reader = opened.get();
  ByteBudget budget{limits.max_expanded_bytes, expands_too_far(limits)};
  for (const ArchiveEntryPlace& place : planned) {
    archive_entry* entry = nullptr;
    // The same file read again: its entries come in the order they were planned in.
    if (archive_read_next_header(reader, &entry) < ARCHIVE_WARN) return Failure{reader_error(reader)};
    if (place.folder) {
      fs::create_directories(place.target, error);
      if (error) return Failure{os_error_text(error)};
      continue;
    }
    QM_TRY(write_entry_file(reader, entry, place.target, budget));
  }
  return std::nullopt;
}

}  // namespace qm::install
