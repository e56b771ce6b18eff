#pragma once
// The small real add-on the sample service hands out for a package: a TOC with the package's
// title and version and one Lua file.
#include "model/managed_package.hpp"

#include <string>

namespace fake_service {

// "{id}.toc" as it stands in the add-on's folder.
std::string sample_addon_toc(const qm::ManagedPackage& package);

// A ZIP of "{folder}{id}.toc" and "{folder}{id}.lua"; `folder` is empty or ends in "/".
std::string sample_addon_zip(const qm::ManagedPackage& package, const std::string& folder);

}  // namespace fake_service
