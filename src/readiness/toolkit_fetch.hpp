#pragma once
// Fetching the toolkit from the web service, with `toolkit-cache.json` as the fallback. Holds no
// lock and never fails: every problem is reported inside the result.
#include "model/toolkit_sync_result.hpp"

#include <filesystem>
#include <string>

namespace qm::readiness {

// "toolkit-cache.json" in the app data folder.
std::filesystem::path toolkit_cache_path();

// GET of the toolkit address; a trusted snapshot replaces the cache, anything else falls back to it.
ToolkitSyncResult fetch_toolkit_snapshot();

// The cache re-validated after `failure`; `address` becomes the result's source.
ToolkitSyncResult load_cached_toolkit(const std::string& address, const std::string& failure,
                                      const std::filesystem::path& cache_path);

}  // namespace qm::readiness
