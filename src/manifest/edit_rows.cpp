/*
 * Converts packages to flat rows for editing and rows back to packages. Going to a row, absent
 * values become empty texts and lists are joined with commas; coming back, texts are trimmed,
 * blank ones become absent or take a default, and the lists are split again. The trip is not
 * exact: a package without install targets gets filled install columns and so comes back with one
 * target. The whole-manifest functions at the end only loop over the single conversions and add
 * the header values.
 */
#include "manifest/edit_rows.hpp"

#include "common/text/decimal_number.hpp"
#include "common/text/text.hpp"
#include "common/text/text_lists.hpp"
#include "common/time/rfc3339.hpp"
#include "model/package_source_kinds.hpp"

#include <optional>

namespace qm::manifest {
namespace {

// Only the text is trimmed, the fallback is used as it stands: "  " with the fallback "latest"
// gives "latest", and " 1.2 " gives "1.2".
std::string trimmed_or(std::string_view text, std::string_view fallback) {
  const std::string_view trimmed = trim(text);
  return std::string(trimmed.empty() ? fallback : trimmed);
}

std::optional<std::string> trimmed_or_absent(std::string_view text) {
  const std::string_view trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// Decides whether a row gets an install target at all. The expected files are not looked at, so a
// row with nothing but those yields a package without a target; the multi-folder flag alone is
// enough for one.
bool any_install_column(const ManifestPackageEditRow& row) {
  return !is_blank(row.install_type) || !is_blank(row.install_path) || !is_blank(row.addon_folder) ||
         !is_blank(row.include_pattern) || row.multi_folder;
}

std::string optional_text(const std::optional<std::string>& text) { return text.value_or(std::string()); }

}  // namespace

std::string row_kind(std::string_view kind) {
  return kind.size() == 5 && equals_ignoring_ascii_case(kind, "asset") ? "icons" : "addon";
}

ManagedPackage manifest_row_to_package(const ManifestPackageEditRow& row) {
  // The id must be set first, because the name and later the install path fall back on its trimmed
  // form.
  ManagedPackage package;
  package.id = std::string(trim(row.id));
  package.name = trimmed_or(row.name, package.id);
  package.kind = trimmed_or(row.kind, "addon");
  package.version = trimmed_or(row.version, "latest");
  package.required_interface = parse_decimal_i32(trim(row.required_interface));
  package.sha256 = trimmed_or_absent(row.sha256);
  package.required = row.required;
  package.dependencies = split_unique_comma_list(row.dependencies_csv);
  package.notes = trimmed_or_absent(row.notes);

  PackageSource& source = package.source;
  source.type = trimmed_or(row.source_type, package_source_kind::external);
  source.url = std::string(trim(row.source_url));
  source.repository = trimmed_or_absent(row.source_repository);
  source.project_id = trimmed_or_absent(row.source_project_id);
  source.file_id = trimmed_or_absent(row.source_file_id);
  source.release_asset = trimmed_or_absent(row.source_release_asset);
  source.redistribution_allowed = row.redistribution_allowed;
  source.allow_unpinned = row.allow_unpinned;

  if (any_install_column(row)) {
    InstallTarget target;
    // A blank install type follows from the kind column: kind "asset" gives "icons", and a blank
    // kind gives "addon".
    target.type = trimmed_or(row.install_type, row_kind(trim(row.kind)));
    // With the id "Foo" and a blank path the target is installed under "Foo".
    target.path = trimmed_or(row.install_path, package.id);
    target.expected_files = split_unique_comma_list(row.expected_files_csv);
    target.addon_folder = trimmed_or_absent(row.addon_folder);
    target.include_pattern = trimmed_or_absent(row.include_pattern);
    target.multi_folder = row.multi_folder;
    package.install_targets.push_back(std::move(target));
  }
  return package;
}

std::vector<ManagedPackage> packages_from_edit_rows(const std::vector<ManifestPackageEditRow>& rows) {
  std::vector<ManagedPackage> packages;
  for (const ManifestPackageEditRow& row : rows) {
    // Ids are not compared with each other, so two rows with the same id give two packages.
    if (!is_blank(row.id)) packages.push_back(manifest_row_to_package(row));
  }
  return packages;
}

ManifestPackageEditRow package_to_edit_row(const ManagedPackage& package) {
  ManifestPackageEditRow row;
  row.id = package.id;
  row.name = package.name;
  row.kind = package.kind;
  row.version = package.version;
  row.required_interface = package.required_interface ? std::to_string(*package.required_interface) : std::string();
  row.sha256 = optional_text(package.sha256);
  row.required = package.required;

  const PackageSource& source = package.source;
  row.source_type = source.type;
  row.source_url = source.url;
  row.source_repository = optional_text(source.repository);
  row.source_project_id = optional_text(source.project_id);
  row.source_file_id = optional_text(source.file_id);
  row.source_release_asset = optional_text(source.release_asset);
  row.redistribution_allowed = source.redistribution_allowed;
  row.allow_unpinned = source.allow_unpinned;

  // Only add-ons have a folder that can be derived from the id; for other kinds the column stays
  // empty unless the target names one.
  const bool addon_kind = package.kind.size() == 5 && equals_ignoring_ascii_case(package.kind, "addon");
  const std::string default_folder = addon_kind ? package.id : std::string();
  // Without a target the columns show what would be the default one: a package "Foo" of kind
  // "addon" gets the type "addon" and "Foo" as both path and folder. Expected files and include
  // pattern stay empty.
  if (package.install_targets.empty()) {
    row.install_type = row_kind(package.kind);
    row.install_path = package.id;
    row.addon_folder = default_folder;
  } else {
    const InstallTarget& first = package.install_targets.front();
    row.install_type = first.type;
    row.install_path = first.path;
    // An absent folder is shown as the default, so after editing it comes back as an explicit
    // value. A folder that is present but empty is kept as empty.
    row.addon_folder = first.addon_folder.value_or(default_folder);
    row.include_pattern = optional_text(first.include_pattern);
    row.expected_files_csv = join(first.expected_files, ", ");
    row.multi_folder = first.multi_folder;
  }
  // The blank after the comma is for reading; the list is split at commas again on the way back.
  row.dependencies_csv = join(package.dependencies, ", ");
  row.notes = optional_text(package.notes);
  return row;
}

std::vector<ManifestPackageEditRow> manifest_to_edit_rows(const ManifestDocument& manifest) {
  std::vector<ManifestPackageEditRow> rows;
  rows.reserve(manifest.packages.size());
  for (const ManagedPackage& package : manifest.packages) rows.push_back(package_to_edit_row(package));
  return rows;
}

// Puts a fresh manifest around the rows. The time stamp is that of the call, so two calls with
// equal rows can differ in it, and nothing is carried over from a manifest the rows may have come
// from.
ManifestDocument build_manifest_from_rows(std::string_view name, std::string_view version,
                                          const std::vector<ManifestPackageEditRow>& rows) {
  ManifestDocument manifest;
  manifest.schema_version = 1;
  manifest.name = trimmed_or(name, "Quillmarrow Guild Toolkit");
  manifest.version = trimmed_or(version, "0.1.0");
  manifest.generated_at = now_rfc3339();
  manifest.packages = packages_from_edit_rows(rows);
  return manifest;
}

}  // namespace qm::manifest
