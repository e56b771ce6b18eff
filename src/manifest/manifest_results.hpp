#pragma once
// What validating and loading a manifest report.
#include "json/record.hpp"
#include "model/manifest_document.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::manifest {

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

}  // namespace qm::manifest

namespace qm::json {

template <>
struct Layout<manifest::ValidationReport> {
  static constexpr std::string_view name = "ValidationReport";
  static constexpr auto fields = std::tuple{
      field("errors", &manifest::ValidationReport::errors),
      field("warnings", &manifest::ValidationReport::warnings),
  };
};

template <>
struct Layout<manifest::ManifestLoadResult> {
  static constexpr std::string_view name = "ManifestLoadResult";
  static constexpr auto fields = std::tuple{
      field("manifest", &manifest::ManifestLoadResult::manifest),
      field("errors", &manifest::ManifestLoadResult::errors),
      field("warnings", &manifest::ManifestLoadResult::warnings),
      field("source", &manifest::ManifestLoadResult::source),
  };
};

}  // namespace qm::json
