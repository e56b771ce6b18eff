#include "install/transaction/staged_entry.hpp"

#include "common/files/file_copy.hpp"
#include "common/files/folder_walk.hpp"
#include "common/os_error.hpp"
#include "common/text/text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <unordered_map>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

std::optional<dev_t> device_of(fs::path path) {
  for (;;) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) return info.st_dev;
    if (errno != ENOENT || !path.has_relative_path()) return std::nullopt;
    path = path.parent_path();
  }
}

MaybeFailure link_or_copy(const fs::path& source, const fs::path& target, bool link) {
  if (link) {
    // Without AT_SYMLINK_FOLLOW a link is linked as the link itself.
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), 0) == 0) return std::nullopt;
    if (errno != EXDEV && errno != EPERM && errno != EMLINK) return Failure{os_error_text(errno)};
  }
  // A link is copied as the link: what it points to is the player's, not the app's to copy.
  return copy_file_or_link(source, target, ExistingEntry::fail);
}

bool lies_below(const fs::path& path, const fs::path& folder) {
  auto inner = path.begin();
  for (auto outer = folder.begin(); outer != folder.end(); ++outer, ++inner)
    if (inner == path.end() || *inner != *outer) return false;
  return true;
}

// Where each folder of the source tree lies in the staged tree. Matching ignoring case, an entry
// whose name the staged folder already holds in another spelling takes that spelling, so the
// game, which ignores case, never finds two of it; each staged folder is listed once.
class StagedFolders {
 public:
  StagedFolders(const fs::path& source, const fs::path& staged, Names names) : names_(names) { add(source, staged); }

  void add(const fs::path& source_folder, const fs::path& staged_folder) {
    staged_of_[source_folder.native()] = staged_folder;
  }

  fs::path place_of(const fs::path& source_entry) {
    const auto parent = staged_of_.find(source_entry.parent_path().native());
    const fs::path& staged_folder = parent->second;
    const std::string name = source_entry.filename().native();
    if (names_ == Names::exact) return staged_folder / name;
    const auto& spellings = spellings_in(staged_folder);
    const auto spelled = spellings.find(ascii_lower(name));
    return staged_folder / (spelled == spellings.end() ? name : spelled->second);
  }

 private:
  // The lower-cased names of the staged folder's entries, each with its spelling there.
  const std::unordered_map<std::string, std::string>& spellings_in(const fs::path& staged_folder) {
    auto [found, added] = spellings_.try_emplace(staged_folder.native());
    if (added) {
      std::error_code error;
      for (fs::directory_iterator it(staged_folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().native();
        found->second.try_emplace(ascii_lower(name), name);
      }
    }
    return found->second;
  }

  Names names_;
  std::unordered_map<std::string, fs::path> staged_of_;
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> spellings_;
};

}  // namespace

bool entry_exists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool on_same_file_system(const fs::path& a, const fs::path& b) {
  const auto first = device_of(a);
  const auto second = device_of(b);
  return first && second && *first == *second;
}

MaybeFailure add_missing_entries(const fs::path& source, const fs::path& staged, Sharing sharing, Names names) {
  std::error_code error;
  fs::create_directories(staged, error);
  if (error) return Failure{os_error_text(error)};
  const bool link = sharing == Sharing::link_when_possible && on_same_file_system(source, staged);
  MaybeFailure failure;
  // A folder of the source where `staged` already has a file: the file wins, and nothing of
  // that folder is added.
  std::optional<fs::path> passed_over;
  StagedFolders folders(source, staged, names);
  walk_folder(source, [&](const WalkItem& item) {
    if (const auto* walk_error = std::get_if<WalkError>(&item)) {
      failure = Failure{walk_error->message};
      return false;
    }
    const auto& entry = std::get<WalkEntry>(item);
    if (entry.depth == 0) return true;
    if (passed_over && lies_below(entry.path, *passed_over)) return true;
    const fs::path target = folders.place_of(entry.path);
    std::error_code status_error;
    const fs::file_status existing = fs::symlink_status(target, status_error);
    if (entry.kind == EntryKind::folder) {
      if (fs::is_directory(existing)) {
        folders.add(entry.path, target);
        return true;
      }
      if (fs::exists(existing)) {
        passed_over = entry.path;
        return true;
      }
      if (::mkdir(target.c_str(), 0777) != 0) failure = Failure{os_error_text(errno)};
      folders.add(entry.path, target);
      return !failure;
    }
    if (fs::exists(existing)) return true;
    failure = link_or_copy(entry.path, target, link);
    return !failure;
  });
  return failure;
}

MaybeFailure stage_file(const fs::path& source, const fs::path& staged, Sharing sharing) {
  if (entry_exists(staged) && ::unlink(staged.c_str()) != 0) return Failure{os_error_text(errno)};
  return link_or_copy(source, staged, sharing == Sharing::link_when_possible && on_same_file_system(source, staged));
}

MaybeFailure move_or_copy_tree(const fs::path& source, const fs::path& staged) {
  if (on_same_file_system(source, staged)) {
    if (::rename(source.c_str(), staged.c_str()) == 0) return std::nullopt;
    if (errno != EXDEV) return Failure{os_error_text(errno)};
  }
  return add_missing_entries(source, staged, Sharing::copy);
}

}  // namespace qm::install
