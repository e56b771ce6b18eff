#pragma once
// What validating and loading a manifest report.
#include "json/record.hpp"
#include "model/manifest_document.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm {

// Errors stop a manifest from being saved or adopted; warnings only report.
struct ValidationReport {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

struct ManifestLoadResult {
  std::optional<ManifestDocument> manifest;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  // The location exactly as the caller gave it; absent after a load error.
  std::optional<std::string> source;
};

template <>
struct json::Layout<ValidationReport> {
  static constexpr std::string_view name = "ValidationReport";
  static constexpr auto fields = std::tuple{
      json::field("errors", &ValidationReport::errors),
      json::field("warnings", &ValidationReport::warnings),
  };
};

template <>
struct json::Layout<ManifestLoadResult> {
  static constexpr std::string_view name = "ManifestLoadResult";
  static constexpr auto fields = std::tuple{
      json::field("manifest", &ManifestLoadResult::manifest),
      json::field("errors", &ManifestLoadResult::errors),
      json::field("warnings", &ManifestLoadResult::warnings),
      json::field("source", &ManifestLoadResult::source),
  };
};

}  // namespace qm
