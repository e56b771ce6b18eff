#pragma once
// The texts of a package that name files and folders, judged before anything of it is
// downloaded or written: server data may hold any of them.
#include "base/maybe_failure.hpp"
#include "model/managed_package.hpp"

#include <optional>
#include <string>

namespace qm::install {

// The first refusal of the outside-name guard among: the package id (it names staging and
// backup folders), each install target's path, add-on folder and expected files, and the name a
// single-file payload takes (the download's file name, else the last segment of the source's
// address). Nothing when all of them are acceptable.
MaybeFailure package_outside_name_refusal(const ManagedPackage& package);

}  // namespace qm::install
