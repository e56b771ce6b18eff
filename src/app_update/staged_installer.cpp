/*
 * Rehashes an installer on disk and compares it with a release's digest, returning a fresh staged
 * record on a match. install_app_update() relies on it as the last check before launch.
 */
#include "app_update/staged_installer.hpp"

#include "app_update/staging_paths.hpp"
#include "common/files/owned_descriptor.hpp"
#include "common/files/path_helpers.hpp"
#include "common/os_error.hpp"
#include "common/sha256_text.hpp"
#include "common/time/rfc3339.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace qm::app_update {
namespace {

constexpr std::size_t kBlockBytes = 65536;

}  // namespace

Result<StagedAppUpdate> verify_staged_installer(const std::filesystem::path& path, const AppRelease& release) {
  std::error_code error;
  // Tested before opening, since opening a named pipe for reading could block.
  if (!std::filesystem::is_regular_file(path, error)) return Failure{"Installer is not staged."};
  const OwnedDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.value < 0) return Failure{os_error_text(errno)};

  Sha256 digest;
  std::uint64_t size = 0;
  std::array<char, kBlockBytes> block;
  for (;;) {
    const ssize_t count = ::read(file.value, block.data(), block.size());
    if (count == 0) break;
    if (count < 0) {
      // A signal interrupted the read before any data arrived; simply read again.
      if (errno == EINTR) continue;
      return Failure{os_error_text(errno)};
    }
    digest.update({block.data(), static_cast<std::size_t>(count)});
    // Counts the bytes really read, and this total goes into the record in place of
    // release.size_bytes.
    size += static_cast<std::uint64_t>(count);
  }
  const std::string expected = normalized_digest(release.sha256);
  if (digest.finish_hex() != expected) return Failure{"Staged installer sha256 does not match release metadata."};
  return StagedAppUpdate{release.version, path_text(path), expected, size, now_rfc3339()};
}

}  // namespace qm::app_update
