#pragma once
// What this run of the app downloaded and verified itself: the digest of each staged installer,
// by its resolved path. The hand-off checks the file against this record, never against the copy
// of the staged record that the page sends back.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace qm::app_update {

class StagedDigests {
 public:
  // `sha256` is the file's digest as the download or the cache check computed it.
  void remember(const std::filesystem::path& installer, std::string sha256);
  // The digest remembered for the file at `installer` (any spelling of its path), or nothing.
  std::optional<std::string> recall(const std::filesystem::path& installer) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::filesystem::path, std::string> digests_;
};

// The one record of this process, beside the session state.
StagedDigests& staged_digests();

}  // namespace qm::app_update
