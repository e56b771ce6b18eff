#pragma once
// The viewer before the web service has said who is signed in, or when it cannot be asked.
#include "model/auth_viewer.hpp"

#include <string>

namespace qm {

// QUILLMARROW_VIEWER_TIER normalised; "pug" when unset or not valid text. Read on every call.
std::string viewer_tier_from_env();

// "signed-out", the tier from the environment, no roles, method "default".
AuthViewer signed_out_viewer();

}  // namespace qm
