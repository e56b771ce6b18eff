#pragma once
// Whether a toolkit snapshot can be trusted: structure, minimum app version, signature and the
// catalogue it carries. The first rule that fails gives its text.
#include "base/maybe_failure.hpp"
#include "model/toolkit_snapshot.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::readiness {

// The version the toolkit's `minAppVersion` is compared with.
inline constexpr std::string_view kAppVersion = "0.3.5";

MaybeFailure validate_toolkit_snapshot(const ToolkitSnapshot& snapshot);

}  // namespace qm::readiness
