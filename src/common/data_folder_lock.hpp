#pragma once
// One process per app data folder. Two processes writing the same backups, journals and game
// accounts would each take the other's live operations for abandoned ones, so the app holds an
// exclusive advisory lock (flock) on "instance.lock" in the folder for as long as it runs. The
// kernel drops it when the process ends, killed or not, so the next start can still settle what
// was left under way. The descriptor is close-on-exec: no child (the web view's processes, a
// launched installer, an opened link) keeps the lock after the app has gone.
#include "base/result.hpp"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qm {

inline constexpr std::string_view kInstanceLockName = "instance.lock";

// What a start that finds the folder taken tells the user, on the error stream and in a dialog:
// "Quillmarrow is already running for this data folder (process 1234)." without the part in
// brackets when the holder is not known.
std::string already_running_text(std::optional<pid_t> holder);

class DataFolderLock;

// Another process holds the folder's lock.
struct DataFolderTaken {
  // The holder, when the lock file names a process of this machine.
  std::optional<pid_t> holder;
};

// The held lock, the sign that another process holds it, or the system's error text when the
// folder or its lock file cannot be made, opened or locked.
using DataFolderLockAttempt = std::variant<DataFolderLock, DataFolderTaken, Failure>;

class DataFolderLock {
 public:
  // Creates the folder when it is missing, then tries the lock without waiting. The lock file
  // itself is never replaced or removed: a new file would carry a lock of its own.
  static DataFolderLockAttempt take(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&&) = delete;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  DataFolderLock(std::filesystem::path folder, int descriptor);

  std::filesystem::path folder_;
  int descriptor_;
};

}  // namespace qm
