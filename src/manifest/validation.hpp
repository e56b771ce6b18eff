#pragma once
// Manifest validation and the SHA-256 pin rule of managed downloads.
#include "base/maybe_failure.hpp"
#include "manifest/manifest_results.hpp"
#include "model/managed_package.hpp"

#include <optional>
#include <string>

namespace qm::manifest {

// Never fails and touches nothing: every finding is a text of the report.
ValidationReport validate_manifest(const ManifestDocument& manifest);

// The download's sha256 (trimmed) or the package's own sha256 (as written) is 64 hex digits.
bool has_pinned_sha256(const ManagedPackage& package);

// Nothing when the package may be installed as it stands; otherwise the problem.
MaybeFailure check_sha256_pinned(const ManagedPackage& package);

}  // namespace qm::manifest
