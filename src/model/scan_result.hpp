#pragma once
// The answer of a readiness scan: what the views show and what the package actions act on.
#include "json/record.hpp"
#include "model/cleanup_suggestion.hpp"
#include "model/manifest_document.hpp"
#include "model/package_status.hpp"
#include "model/toolkit_snapshot.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm {

struct ScanResult {
  std::optional<std::string> retail_path;
  // The snapshot the scan used, with its own feature gates.
  std::optional<ToolkitSnapshot> toolkit;
  // The catalogue the viewer's tier reaches.
  std::optional<ManifestDocument> manifest;
  std::vector<PackageStatus> statuses;
  std::vector<CleanupSuggestion> cleanup_suggestions;
  std::vector<std::string> latest_warnings;
  std::optional<std::string> latest_checked_at;
  // The GeneratedPackages.lua this scan wrote.
  std::optional<std::string> metadata_path;
  std::string summary;

  friend bool operator==(const ScanResult&, const ScanResult&) = default;
};

template <>
struct json::Layout<ScanResult> {
  static constexpr std::string_view name = "ScanResult";
  static constexpr auto fields = std::tuple{
      json::field("retailPath", &ScanResult::retail_path),
      json::field("toolkit", &ScanResult::toolkit),
      json::field("manifest", &ScanResult::manifest),
      json::field("statuses", &ScanResult::statuses),
      json::field("cleanupSuggestions", &ScanResult::cleanup_suggestions),
      json::field("latestWarnings", &ScanResult::latest_warnings),
      json::field("latestCheckedAt", &ScanResult::latest_checked_at),
      json::field("metadataPath", &ScanResult::metadata_path),
      json::field("summary", &ScanResult::summary),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<ScanResult>;

}  // namespace qm
