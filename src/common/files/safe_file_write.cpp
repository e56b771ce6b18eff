#include "common/files/safe_file_write.hpp"

#include "common/files/owned_descriptor.hpp"
#include "common/files/write_all.hpp"
#include "common/os_error.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <functional>
#include <mutex>
#include <set>
#include <system_error>

namespace qm {
namespace {

std::atomic<unsigned> temporary_counter{0};

// The names of the temporary files this process's writers hold open, so a sweep never takes one
// in use. Each name carries this process's id and a counter of its own, so the name alone is enough.
std::mutex open_temporaries_mutex;
std::set<std::string> open_temporaries;

// ".{name}.tmp-" of a target: what every temporary of it starts with, before "{pid}-{counter}".
std::string temporary_prefix_for(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

std::filesystem::path temporary_name_for(const std::filesystem::path& target) {
  const std::string name =
      temporary_prefix_for(target) + std::to_string(::getpid()) + "-" + std::to_string(temporary_counter.fetch_add(1));
  return target.parent_path() / name;
}

// The writing process of a temporary's "{pid}-{counter}" rest, or nothing when it is not of that form.
std::optional<pid_t> temporary_owner(std::string_view rest) {
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash || pid <= 0) return std::nullopt;
  if (rest.substr(dash + 1).find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return pid;
}

bool process_runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the regular files directly in `folder` whose name `writer_of` reads as a temporary
// that no writer will finish.
void remove_abandoned(const std::filesystem::path& folder,
                      const std::function<std::optional<pid_t>(std::string_view)>& writer_of) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const auto owner = writer_of(name);
    if (!owner) continue;
    if (*owner != ::getpid() && process_runs(*owner)) continue;
    {
      std::lock_guard lock(open_temporaries_mutex);
      if (open_temporaries.contains(name)) continue;
    }
    std::error_code ignored;
    if (!it->is_symlink(ignored) && it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
  }
}

void track_open(const std::filesystem::path& temporary) {
  std::lock_guard lock(open_temporaries_mutex);
  open_temporaries.insert(temporary.filename().string());
}

void untrack(const std::filesystem::path& temporary) {
  std::lock_guard lock(open_temporaries_mutex);
  open_temporaries.erase(temporary.filename().string());
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, MissingFolders missing_folders, Flush flush)
    : target_(std::move(target)), missing_folders_(missing_folders), flush_(flush) {}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

MaybeFailure AtomicFileWriter::open() {
  discard();
  std::error_code error;
  if (missing_folders_ == MissingFolders::create && target_.has_parent_path()) {
    std::filesystem::create_directories(target_.parent_path(), error);
    if (error) return Failure{os_error_text(error)};
  }
  // What a killed earlier process left for this same target goes before this write adds its own,
  // wherever the target is (a saved manifest, the companion add-on folder, SavedVariables).
  remove_abandoned_temporaries(target_);
  int failure = EEXIST;
  for (int attempt = 0; attempt < 100 && failure == EEXIST; ++attempt) {
    temporary_ = temporary_name_for(target_);
    // Known as open before it exists, so a sweep running meanwhile leaves it alone.
    track_open(temporary_);
    // 0666 under the umask, as any newly created file; O_EXCL so a stale name is never reused.
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) return std::nullopt;
    failure = errno;
    untrack(temporary_);
  }
  temporary_.clear();
  return Failure{os_error_text(failure)};
}

MaybeFailure AtomicFileWriter::append(std::string_view bytes) {
  if (descriptor_ < 0) return Failure{os_error_text(EBADF)};
  return write_all(descriptor_, bytes);
}

MaybeFailure AtomicFileWriter::append_file(const std::filesystem::path& source) {
  if (descriptor_ < 0) return Failure{os_error_text(EBADF)};
  // Without O_NONBLOCK a named pipe would hold the open until something writes to it.
  const OwnedDescriptor from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (from.value < 0) return Failure{os_error_text(errno)};
  return copy_all(from.value, descriptor_);
}

MaybeFailure AtomicFileWriter::seal() {
  if (descriptor_ < 0) return Failure{os_error_text(EBADF)};
  if (flush_ == Flush::to_disk && ::fsync(descriptor_) != 0) return Failure{os_error_text(errno)};
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0) return Failure{os_error_text(errno)};
  sealed_ = true;
  return std::nullopt;
}

MaybeFailure AtomicFileWriter::commit() {
  if (!sealed_) {
    QM_TRY(seal());
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Failure{os_error_text(errno)};
  untrack(temporary_);
  temporary_.clear();
  sealed_ = false;
  return std::nullopt;
}

void AtomicFileWriter::discard() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  sealed_ = false;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    untrack(temporary_);
  }
  temporary_.clear();
}

std::optional<pid_t> temporary_writer(std::string_view name) {
  constexpr std::string_view marker = ".tmp-";
  const auto at = name.rfind(marker);
  if (!name.starts_with('.') || at == std::string_view::npos || at < 2) return std::nullopt;
  return temporary_owner(name.substr(at + marker.size()));
}

void remove_abandoned_temporaries(const std::filesystem::path& target) {
  const std::string prefix = temporary_prefix_for(target);
  remove_abandoned(target.parent_path().empty() ? "." : target.parent_path(),
                   [&](std::string_view name) -> std::optional<pid_t> {
                     if (!name.starts_with(prefix)) return std::nullopt;
                     return temporary_owner(name.substr(prefix.size()));
                   });
}

void remove_abandoned_temporaries_in(const std::filesystem::path& folder) {
  remove_abandoned(folder, temporary_writer);
}

MaybeFailure write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                                   MissingFolders missing_folders, Flush flush) {
  AtomicFileWriter writer(target, missing_folders, flush);
  QM_TRY(writer.open());
  QM_TRY(writer.append(bytes));
  return writer.commit();
}

}  // namespace qm
