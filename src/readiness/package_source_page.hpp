#pragma once
// Opening the source page of a package of the last scan with the desktop's opener.
#include "base/maybe_failure.hpp"
#include "common/opener.hpp"
#include "model/app_state.hpp"

#include <string>
#include <string_view>

namespace qm::readiness {

inline constexpr std::string_view kSourceNotAWebPageText =
    "Selected package's source URL is not a web address (http or https), so it is not opened.";

// The source address of the last scan's package with that id (ASCII case ignored), opened when it
// is an http or https address; fails with "Selected package is no longer in the current scan.",
// "Selected package has no source URL.", kSourceNotAWebPageText or the opener's text.
MaybeFailure open_package_source(AppState& state, Opener& opener, const std::string& package_id);

}  // namespace qm::readiness
