#pragma once
// The latest-version check of a whole catalogue: each GitHub or CurseForge package looked up in
// turn, the others copied unchanged. Nothing is downloaded or stored.
#include "base/result.hpp"
#include "common/http/http_client.hpp"
#include "latest/latest_result.hpp"
#include "model/managed_package.hpp"
#include "model/manifest_document.hpp"

namespace qm::latest {

// The package with what the lookup learnt: a non-blank version, the interface, and the
// CurseForge file fields it names; everything else stays.
ManagedPackage apply_latest_lookup(ManagedPackage package, const LatestLookup& lookup);

// With the standard HTTP client.
LatestResult resolve_latest_versions(const ManifestDocument& manifest);

// With a client already built, or the failure of building one (every package then warns).
LatestResult resolve_latest_versions(const ManifestDocument& manifest, const Result<http::Client>& client);

}  // namespace qm::latest
