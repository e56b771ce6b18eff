#pragma once
// GeneratedPackages.lua: what the companion add-on shows in game of the last scan. The global
// table QuillmarrowGenerated holds the toolkit version, the viewer's tier, the feature gates,
// every package status, the required WeakAuras and the retired items. Rewritten whole each scan.
#include "base/result.hpp"
#include "model/package_status.hpp"
#include "model/required_weakaura.hpp"
#include "model/retired_item.hpp"
#include "readiness/feature_gates.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::readiness {

struct GeneratedPackagesInput {
  const std::vector<PackageStatus>& statuses;
  const std::vector<RequiredWeakAura>& weakauras;
  const std::vector<RetiredItem>& retired_items;
  std::string_view toolkit_version;
  const FeatureGates& feature_gates;
  std::string_view viewer_tier;
};

// The file's text; `generated_at` is the time written into it.
std::string build_generated_packages_lua(const GeneratedPackagesInput& input, std::string_view generated_at);

// Writes Interface/AddOns/Quillmarrow/GeneratedPackages.lua under the retail folder (creating the
// folders, but only in an existing retail folder) stamped with the current time; the written
// path, or the error text.
Result<std::filesystem::path> write_generated_packages_lua(const std::filesystem::path& retail_folder,
                                                           const GeneratedPackagesInput& input);

}  // namespace qm::readiness
