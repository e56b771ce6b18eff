#pragma once
// Opening the source page of a package of the last scan with the desktop's opener.
#include "base/maybe_failure.hpp"
#include "common/opener.hpp"
#include "model/app_state.hpp"

#include <string>

namespace qm::readiness {

// The source address of the last scan's package with that id (ASCII case ignored), opened; fails
// with "Selected package is no longer in the current scan.", "Selected package has no source URL."
// or the opener's text.
MaybeFailure open_package_source(AppState& state, Opener& opener, const std::string& package_id);

}  // namespace qm::readiness
