/*
 * Downloads the toolkit, checks it and keeps a copy on disk for when the service cannot deliver
 * one. A good answer is written to the cache and returned; any download or check failure is handed
 * as text to the cache loader, which puts it in the result's warnings or errors. The process also
 * remembers a stamp of the cache file it last wrote, shared between calls under a mutex, to skip
 * needless rewrites.
 */
#include "readiness/toolkit_fetch.hpp"

#include "base/maybe_failure.hpp"
#include "common/app_data_dir.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/files/whole_file.hpp"
#include "common/http/http_client.hpp"
#include "common/time/rfc3339.hpp"
#include "json/codec.hpp"
#include "readiness/accepted_toolkit.hpp"
#include "readiness/toolkit_address.hpp"

#include <mutex>
#include <optional>

namespace qm::readiness {
namespace {

// The snapshot the service answered, or the failure text that sends the sync to the cache.
Result<CheckedToolkit> download_snapshot(const std::string& address) {
  // Asked before a client exists, so nothing is sent to a refused address.
  if (auto refusal = insecure_toolkit_address(address)) return Failure{"Server sync failed: " + *refusal};
  // No credential of any kind goes with this request.
  Result<http::Client> client = http::make_http_client({});
  if (!client) return Failure{"Server sync failed: " + client.error()};
  Result<http::Response> response = client->get(address);
  if (!response) return Failure{"Server sync failed: " + response.error()};
  if (auto status = response->status_error()) return Failure{"Server sync failed: " + *status};
  CheckedToolkit checked = check_toolkit_text(response->body, ToolkitInput::answer_body);
  // An unreadable answer counts as a failed sync, a readable one without a usable snapshot as
  // rejected data. The caller treats both alike and turns to the cache.
  if (checked.unreadable) return Failure{"Server sync failed: " + checked.failure};
  if (!checked.snapshot) return Failure{"Server data rejected: " + checked.failure};
  return checked;
}

// The cache file as this process last wrote it: from the answer with this digest.
struct WrittenCache {
  std::filesystem::path path;
  std::string digest;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
};
std::mutex written_cache_mutex;
// Guarded by the mutex above. Empty until this process has written the cache, so its first
// successful sync writes the file even if an earlier run left the same content.
std::optional<WrittenCache> written_cache;

// No stamp comes back when the size or time cannot be read, for example because the file does not
// exist yet; the caller then writes the file.
std::optional<WrittenCache> stamp_of(const std::filesystem::path& path, const std::string& digest) {
  std::error_code error;
  WrittenCache stamp{path, digest, std::filesystem::file_size(path, error), {}};
  if (error) return std::nullopt;
  stamp.modified = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return stamp;
}

// Most syncs bring the answer the cache was written from: a file this process wrote from the same
// answer, untouched since, is left as it is.
MaybeFailure write_cache(const std::filesystem::path& path, const CheckedToolkit& checked) {
  const std::optional<WrittenCache> current = stamp_of(path, checked.digest);
  {
    // The lock covers just the comparison, so the file is written without holding it. The digest
    // alone would not do: size and time reveal that something else changed the file since.
    std::lock_guard lock(written_cache_mutex);
    if (current && written_cache && written_cache->path == path && written_cache->digest == current->digest &&
        written_cache->size == current->size && written_cache->modified == current->modified) {
      return std::nullopt;
    }
  }
  QM_TRY(write_file_atomically(path, json::encode_pretty(*checked.snapshot)));
  std::optional<WrittenCache> written = stamp_of(path, checked.digest);
  std::lock_guard lock(written_cache_mutex);
  // If the new file could not be stamped, this swaps in an empty record, and the next sync writes
  // again.
  written_cache.swap(written);
  return std::nullopt;
}

}  // namespace

std::filesystem::path toolkit_cache_path() { return app_data_dir() / "toolkit-cache.json"; }

ToolkitSyncResult fetch_toolkit_snapshot() {
  const std::string address = toolkit_address();
  const std::filesystem::path cache_path = toolkit_cache_path();
  Result<CheckedToolkit> checked = download_snapshot(address);
  if (!checked) return load_cached_toolkit(address, checked.error(), cache_path);

  ToolkitSyncResult result;
  // A failed cache write costs only a warning, since the downloaded snapshot is already checked
  // and usable.
  if (auto error = write_cache(cache_path, *checked)) {
    result.warnings.push_back("Server data synced, but cache write failed: " + *error);
  }
  result.toolkit = *checked->snapshot;
  result.source = address;
  result.synced_at = now_rfc3339();
  return result;
}

ToolkitSyncResult load_cached_toolkit(const std::string& address, const std::string& failure,
                                      const std::filesystem::path& cache_path) {
  ToolkitSyncResult result;
  result.source = address;
  // Reports why the download failed and why the cache could not stand in, and leaves the result
  // without a toolkit.
  const auto no_cache = [&](const std::string& reason) {
    result.errors.push_back(failure + "; no valid cache is available: " + reason);
    return result;
  };
  Result<std::string> text = read_whole_file(cache_path);
  if (!text) return no_cache(text.error());
  // The file may have changed on disk since it was written, so its text is checked again before
  // use.
  const CheckedToolkit cached = check_toolkit_text(*text, ToolkitInput::cache_text);
  if (!cached.snapshot) return no_cache(cached.failure);

  result.warnings = {failure, "Using cached server data."};
  result.toolkit = *cached.snapshot;
  // The time of this load, not of the download that filled the cache; from_cache tells the two
  // cases apart.
  result.synced_at = now_rfc3339();
  result.from_cache = true;
  return result;
}

}  // namespace qm::readiness
