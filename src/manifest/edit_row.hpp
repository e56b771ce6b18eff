/*
 * Defines the flat row and, next to it, the layout that pairs each member with its camelCase field
 * name. The two have to be changed together, since a member left out of the layout has no name
 * there. The conversions to and from packages treat blank texts as absent or replace them with
 * defaults, so the row itself needs no optional members.
 */
#pragma once
// One package as a flat row for catalogue editing tools: single texts and flags, the two lists
// as comma-separated texts, and exactly one install target spread over plain columns.
#include "json/record.hpp"
#include "model/package_source_kinds.hpp"

#include <string>
#include <tuple>

namespace qm::manifest {

struct ManifestPackageEditRow {
  std::string id;
  std::string name;
  std::string kind = "addon";
  std::string version;
  // A decimal number as text; blank stands for a package without one.
  std::string required_interface;
  std::string sha256;
  bool required = false;
  std::string source_type{package_source_kind::external};
  std::string source_url;
  std::string source_repository;
  std::string source_project_id;
  std::string source_file_id;
  std::string source_release_asset;
  bool redistribution_allowed = false;
  bool allow_unpinned = false;
  // Not blank by default, so a row left at its defaults already counts as having an install target
  // when it is converted to a package.
  std::string install_type = "addon";
  std::string install_path;
  std::string addon_folder;
  std::string include_pattern;
  // Comma-separated; read only when some other install column is filled.
  std::string expected_files_csv;
  std::string dependencies_csv;
  std::string notes;
  bool multi_folder = false;
};

}  // namespace qm::manifest

namespace qm::json {

// The names are separate from the C++ member names: renaming a member leaves the field name as it
// was, while changing a text here changes the name that the record is known by outside.
template <>
struct Layout<manifest::ManifestPackageEditRow> {
  using Row = manifest::ManifestPackageEditRow;
  static constexpr std::string_view name = "ManifestPackageEditRow";
  static constexpr auto fields = std::tuple{
      field("id", &Row::id),
      field("name", &Row::name),
      field("kind", &Row::kind),
      field("version", &Row::version),
      field("requiredInterface", &Row::required_interface),
      field("sha256", &Row::sha256),
      field("required", &Row::required),
      field("sourceType", &Row::source_type),
      field("sourceUrl", &Row::source_url),
      field("sourceRepository", &Row::source_repository),
      field("sourceProjectId", &Row::source_project_id),
      field("sourceFileId", &Row::source_file_id),
      field("sourceReleaseAsset", &Row::source_release_asset),
      field("redistributionAllowed", &Row::redistribution_allowed),
      field("allowUnpinned", &Row::allow_unpinned),
      field("installType", &Row::install_type),
      field("installPath", &Row::install_path),
      field("addonFolder", &Row::addon_folder),
      field("includePattern", &Row::include_pattern),
      field("expectedFilesCsv", &Row::expected_files_csv),
      field("dependenciesCsv", &Row::dependencies_csv),
      field("notes", &Row::notes),
      field("multiFolder", &Row::multi_folder),
  };
};

}  // namespace qm::json
