#pragma once
// Where a catalogue package comes from. Texts are kept exactly as read; the places that compare
// the type word ignore ASCII case themselves.
#include "json/record.hpp"
#include "model/package_source_kinds.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace qm {

struct PackageSource {
  std::string type{package_source_kind::external};
  std::string url;
  std::optional<std::string> repository;
  std::optional<std::string> project_id;
  std::optional<std::string> file_id;
  std::optional<std::string> release_asset;
  bool redistribution_allowed = false;
  bool allow_unpinned = false;

  friend bool operator==(const PackageSource&, const PackageSource&) = default;
};

// Type "external", no address, nothing declared: what a package without `source` gets.
inline PackageSource default_package_source() { return {}; }

template <>
struct json::Layout<PackageSource> {
  static constexpr std::string_view name = "PackageSource";
  static constexpr auto fields = std::tuple{
      json::field("type", &PackageSource::type),
      json::field("url", &PackageSource::url),
      json::field("repository", &PackageSource::repository, json::omit_absent),
      json::field("projectId", &PackageSource::project_id, json::omit_absent),
      json::field("fileId", &PackageSource::file_id, json::omit_absent),
      json::field("releaseAsset", &PackageSource::release_asset, json::omit_absent),
      json::field("redistributionAllowed", &PackageSource::redistribution_allowed),
      json::field("allowUnpinned", &PackageSource::allow_unpinned),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<PackageSource>;

}  // namespace qm
