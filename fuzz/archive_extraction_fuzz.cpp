// Feeds arbitrary bytes, as a download may bring them, to the guarded extraction: whatever the
// archive says, nothing lands outside the extraction root and no link is made, anywhere.
#include "install/archive/archive_extraction.hpp"
#include "require.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

using fuzz::require;

namespace fs = std::filesystem;

// One folder of this process: the payload and the extraction root lie in it, nothing else may.
const fs::path& workspace() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / ("qm-fuzz-archive-" + std::to_string(::getpid()));
    fs::create_directories(made);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(workspace(), ignored);
    });
    return made;
  }();
  return folder;
}

// Small enough that a run stays quick; the limits' own checks are exercised all the same.
constexpr qm::install::ArchiveLimits kLimits{4u << 20, 2000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path payload = workspace() / "payload.zip";
  const fs::path root = workspace() / "root";
  {
    std::ofstream out(payload, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  (void)qm::install::extract_zip_guarded(payload, root, kLimits);

  std::error_code error;
  const fs::recursive_directory_iterator end;
  for (auto it = fs::recursive_directory_iterator(workspace(), error); !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    require(!it->is_symlink());
    require(path == payload || path == root || path.native().starts_with(root.native() + "/"));
  }
  require(!error);
  fs::remove_all(root, error);
  return 0;
}
