#pragma once
// Converting between a manifest's packages and flat editor rows. Neither direction validates.
#include "manifest/edit_row.hpp"
#include "model/managed_package.hpp"
#include "model/manifest_document.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace qm::manifest {

// "icons" for a kind of exactly "asset" in any ASCII case, "addon" for every other text.
std::string row_kind(std::string_view kind);

// Texts trimmed; blanks take the editor's defaults; one install target at most.
ManagedPackage manifest_row_to_package(const ManifestPackageEditRow& row);

// Rows whose id is blank are skipped without a message.
std::vector<ManagedPackage> packages_from_edit_rows(const std::vector<ManifestPackageEditRow>& rows);

// Only the first install target reaches the row; `download` and `tier` do not.
ManifestPackageEditRow package_to_edit_row(const ManagedPackage& package);

// One row per package, in the manifest's order.
std::vector<ManifestPackageEditRow> manifest_to_edit_rows(const ManifestDocument& manifest);

ManifestDocument build_manifest_from_rows(std::string_view name, std::string_view version,
                                          const std::vector<ManifestPackageEditRow>& rows);

}  // namespace qm::manifest
