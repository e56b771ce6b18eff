#pragma once
// One package as a flat row for catalogue editing tools: single texts and flags, the two lists
// as comma-separated texts, and exactly one install target spread over plain columns.
#include "json/record.hpp"

#include <string>
#include <tuple>

namespace qm {

struct ManifestPackageEditRow {
  std::string id;
  std::string name;
  std::string kind = "addon";
  std::string version;
  std::string required_interface;
  std::string sha256;
  bool required = false;
  std::string source_type = "external";
  std::string source_url;
  std::string source_repository;
  std::string source_project_id;
  std::string source_file_id;
  std::string source_release_asset;
  bool redistribution_allowed = false;
  bool allow_unpinned = false;
  std::string install_type = "addon";
  std::string install_path;
  std::string addon_folder;
  std::string include_pattern;
  std::string expected_files_csv;
  std::string dependencies_csv;
  std::string notes;
  bool multi_folder = false;
};

template <>
struct json::Layout<ManifestPackageEditRow> {
  using Row = ManifestPackageEditRow;
  static constexpr std::string_view name = "ManifestPackageEditRow";
  static constexpr auto fields = std::tuple{
      json::field("id", &Row::id),
      json::field("name", &Row::name),
      json::field("kind", &Row::kind),
      json::field("version", &Row::version),
      json::field("requiredInterface", &Row::required_interface),
      json::field("sha256", &Row::sha256),
      json::field("required", &Row::required),
      json::field("sourceType", &Row::source_type),
      json::field("sourceUrl", &Row::source_url),
      json::field("sourceRepository", &Row::source_repository),
      json::field("sourceProjectId", &Row::source_project_id),
      json::field("sourceFileId", &Row::source_file_id),
      json::field("sourceReleaseAsset", &Row::source_release_asset),
      json::field("redistributionAllowed", &Row::redistribution_allowed),
      json::field("allowUnpinned", &Row::allow_unpinned),
      json::field("installType", &Row::install_type),
      json::field("installPath", &Row::install_path),
      json::field("addonFolder", &Row::addon_folder),
      json::field("includePattern", &Row::include_pattern),
      json::field("expectedFilesCsv", &Row::expected_files_csv),
      json::field("dependenciesCsv", &Row::dependencies_csv),
      json::field("notes", &Row::notes),
      json::field("multiFolder", &Row::multi_folder),
  };
};

}  // namespace qm
