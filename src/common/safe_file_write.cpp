/*
 * Replaces a file's content in one step: the bytes go to a temporary file beside the target, which
 * is renamed over it once complete. The calls run `open`, `append` as often as needed, then
 * `commit`. Until the rename the target keeps its old content, and a writer destroyed before a
 * successful commit removes its temporary file.
 */
#include "common/safe_file_write.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "common/os_error.hpp"

namespace qm {
namespace {

// Together with the process id this keeps names apart between writers in this process and between
// processes.
std::atomic<unsigned> temporary_counter{0};

std::filesystem::path temporary_name_for(const std::filesystem::path& target) {
  const std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                           std::to_string(temporary_counter.fetch_add(1));
  // The same folder as the target, because rename cannot move a file across file systems.
  return target.parent_path() / name;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, MissingFolders missing_folders)
    : target_(std::move(target)), missing_folders_(missing_folders) {}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

std::optional<std::string> AtomicFileWriter::open() {
  // Reopening drops any unfinished earlier attempt.
  discard();
  std::error_code error;
  if (missing_folders_ == MissingFolders::create && target_.has_parent_path()) {
    std::filesystem::create_directories(target_.parent_path(), error);
    if (error) return os_error_text(error);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = temporary_name_for(target_);
    // 0666 under the umask, as any newly created file; O_EXCL so a stale name is never reused.
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) return std::nullopt;
    if (errno != EEXIST) break;
  }
  const int failure = errno;
  // No file was created under this name by this writer, so `discard` must not unlink it.
  temporary_.clear();
  return os_error_text(failure);
}

std::optional<std::string> AtomicFileWriter::append(std::string_view bytes) {
  if (descriptor_ < 0) return os_error_text(EBADF);
  // write may take only part of the bytes, so the rest is offered again; an interrupted call is
  // repeated.
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return os_error_text(errno);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return std::nullopt;
}

std::optional<std::string> AtomicFileWriter::commit() {
  if (descriptor_ < 0) return os_error_text(EBADF);
  // The data must reach the disk before the rename, or a crash could leave the target name on
  // incomplete content.
  if (::fsync(descriptor_) != 0) return os_error_text(errno);
  const int descriptor = descriptor_;
  // Cleared before close, so that `discard` cannot close the same number twice, even when close
  // reports an error.
  descriptor_ = -1;
  if (::close(descriptor) != 0) return os_error_text(errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return os_error_text(errno);
  // The temporary name is gone now; on the failures above it stays set so that `discard` deletes
  // the file.
  temporary_.clear();
  return std::nullopt;
}

void AtomicFileWriter::discard() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

std::optional<std::string> write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                                                 MissingFolders missing_folders) {
  AtomicFileWriter writer(target, missing_folders);
  if (auto error = writer.open()) return error;
  if (auto error = writer.append(bytes)) return error;
  return writer.commit();
}

}  // namespace qm
