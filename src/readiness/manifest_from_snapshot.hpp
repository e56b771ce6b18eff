#pragma once
#include "model/manifest_document.hpp"
#include "model/toolkit_snapshot.hpp"

#include <string_view>

namespace qm::readiness {

// The catalogue a viewer of `viewer_tier` may see: "Quillmarrow {channel} Toolkit", the
// snapshot's version, publishedAt and schema, and the packages whose tier that viewer reaches.
ManifestDocument manifest_from_snapshot(const ToolkitSnapshot& snapshot, std::string_view viewer_tier);

}  // namespace qm::readiness
