#pragma once
#include "model/addon_toc_info.hpp"

#include <filesystem>
#include <optional>
#include <vector>

namespace qm::addon_scanner {

// The add-ons under the retail folder's Interface/AddOns, sorted by folder name lower-cased
// (stable, so names equal but for letter case keep the listing order). Folders without a TOC
// are left out; a missing or unreadable AddOns folder gives an empty list.
std::vector<AddonTocInfo> list_installed_addons(const std::filesystem::path& retail_folder);

// One add-on folder; nothing when it holds no TOC. The TOC is "{folder}.toc" (ASCII case
// ignored), else the retail "{folder}_Mainline.toc" or "{folder}-Mainline.toc", else the entry
// with the extension "toc" whose lower-cased path is smallest. An unreadable TOC gives a record
// without headers.
std::optional<AddonTocInfo> scan_addon_folder(const std::filesystem::path& folder);

}  // namespace qm::addon_scanner
