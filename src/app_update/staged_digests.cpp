/*
 * Keeps verified digests in memory under a mutex, keyed by resolved path. Nothing is written to
 * disk, so after a restart install_app_update() refuses an installer until it has been remembered
 * again.
 */
#include "app_update/staged_digests.hpp"

namespace qm::app_update {
namespace {

std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path.lexically_normal() : canonical;
}

}  // namespace

void StagedDigests::remember(const std::filesystem::path& installer, std::string sha256) {
  // Resolved before locking, which keeps file system work out of the critical section.
  const std::filesystem::path key = resolved(installer);
  std::lock_guard lock(mutex_);
  // A later digest for the same path replaces the earlier one.
  digests_.insert_or_assign(key, std::move(sha256));
}

std::optional<std::string> StagedDigests::recall(const std::filesystem::path& installer) const {
  const std::filesystem::path key = resolved(installer);
  std::lock_guard lock(mutex_);
  const auto found = digests_.find(key);
  if (found == digests_.end()) return std::nullopt;
  return found->second;
}

StagedDigests& staged_digests() {
  static StagedDigests digests;
  return digests;
}

}  // namespace qm::app_update
