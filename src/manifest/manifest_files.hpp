#pragma once
// The default manifest, loading one from an address or a file (with the cache copy), and saving.
#include "base/result.hpp"
#include "manifest/manifest_results.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace qm::manifest {

// The file in the application data folder that keeps the text of the last manifest that parsed.
std::filesystem::path manifest_cache_path();

// A catalogue holding only the companion add-on shipped with the application.
ManifestDocument default_manifest();

// A failed load: that one error, no warnings, no manifest and no source.
ManifestLoadResult manifest_load_error(std::string message);

// Never fails: every problem is a text of the result. The packages of a manifest read from a
// file (not from an address) are marked as coming from the user's own file.
ManifestLoadResult load_manifest(std::string_view location);

// Validates first and writes nothing when the report has errors; otherwise writes the manifest
// as pretty JSON, replacing the file whole. A blank path or a failed write is an error text.
Result<ValidationReport> save_manifest(std::string_view path, const ManifestDocument& manifest);

}  // namespace qm::manifest
