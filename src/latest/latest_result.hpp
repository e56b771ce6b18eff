/*
 * Holds the data of a latest-version check and its JSON form. A source's resolver fills a
 * LatestLookup, which is then merged into a copy of the package and summed up as a PackageUpdate.
 * LatestResult collects the new manifest, the updates and the warnings for the caller. The Layout
 * entries at the end tie members to their JSON keys, while LatestLookup has none here and stays
 * internal.
 */
#pragma once
// What a latest-version check learns about one package and what the whole check answers.
#include "json/record.hpp"
#include "model/manifest_document.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::latest {

// One successful lookup. Absent fields leave the package's value as it was.
struct LatestLookup {
  // Has no absent state; a blank text leaves the package's version as it was.
  std::string version;
  std::string source_label;
  std::optional<std::string> project_id;
  std::optional<std::string> file_id;
  std::optional<std::string> release_asset;
  std::optional<std::int32_t> interface;
};

// Recorded for a lookup that succeeded, even when both versions are the same, so its presence
// alone does not mean something newer exists.
struct PackageUpdate {
  std::string package_id;
  std::string previous_version;
  std::string latest_version;
  std::string source_label;

  friend bool operator==(const PackageUpdate&, const PackageUpdate&) = default;
};

struct LatestResult {
  ManifestDocument manifest;
  std::vector<PackageUpdate> updates;
  std::vector<std::string> warnings;
  std::string checked_at;
};

}  // namespace qm::latest

namespace qm::json {

// The quoted names are the keys in the JSON text, so changing one changes the format for whoever
// reads it. Renaming a C++ member leaves the format alone.
template <>
struct Layout<latest::PackageUpdate> {
  static constexpr std::string_view name = "PackageUpdate";
  static constexpr auto fields = std::tuple{
      field("packageId", &latest::PackageUpdate::package_id),
      field("previousVersion", &latest::PackageUpdate::previous_version),
      field("latestVersion", &latest::PackageUpdate::latest_version),
      field("sourceLabel", &latest::PackageUpdate::source_label),
  };
};

template <>
struct Layout<latest::LatestResult> {
  static constexpr std::string_view name = "LatestResult";
  static constexpr auto fields = std::tuple{
      field("manifest", &latest::LatestResult::manifest),
      field("updates", &latest::LatestResult::updates),
      field("warnings", &latest::LatestResult::warnings),
      field("checkedAt", &latest::LatestResult::checked_at),
  };
};

}  // namespace qm::json
