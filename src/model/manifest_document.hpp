#pragma once
// The package catalogue as one document: the session's current catalogue, manifest files and
// the command answers that carry one.
#include "json/record.hpp"
#include "model/managed_package.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm {

struct ManifestDocument {
  std::int32_t schema_version = 1;
  std::string name = "Quillmarrow Guild Manifest";
  std::string version = "0.1.0";
  std::optional<std::string> generated_at;
  std::vector<ManagedPackage> packages;

  friend bool operator==(const ManifestDocument&, const ManifestDocument&) = default;
};

template <>
struct json::Layout<ManifestDocument> {
  static constexpr std::string_view name = "ManifestDocument";
  static constexpr auto fields = std::tuple{
      json::field("schemaVersion", &ManifestDocument::schema_version),
      json::field("name", &ManifestDocument::name),
      json::field("version", &ManifestDocument::version),
      json::field("generatedAt", &ManifestDocument::generated_at, json::omit_absent),
      json::field("packages", &ManifestDocument::packages),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<ManifestDocument>;

}  // namespace qm
