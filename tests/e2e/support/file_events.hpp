#pragma once
// What the kernel reports about files in watched folders (inotify), counted by kind and file name,
// so a test can act at the moment a process reaches a point of its work instead of after a
// guessed time.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace e2e {

class FileEvents {
 public:
  // A file that was open for reading only was closed; a file was renamed into its name (the
  // safe writer's last step).
  enum class Kind { read_closed, renamed_in };

  FileEvents();
  ~FileEvents();
  FileEvents(const FileEvents&) = delete;
  FileEvents& operator=(const FileEvents&) = delete;

  // Reports the files directly inside `folder` from now on.
  void watch(const std::filesystem::path& folder);

  // Waits until `count` events of `kind` on files named `name` have been seen; false when the
  // time runs out first.
  bool wait_for(Kind kind, const std::string& name, int count, std::chrono::milliseconds timeout);

 private:
  void take_waiting_events();

  int fd_ = -1;
  std::map<std::pair<Kind, std::string>, int> seen_;
};

}  // namespace e2e
