#pragma once
// Where the toolkit is fetched from, and which addresses it may be fetched over.
#include "base/maybe_failure.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::readiness {

// QUILLMARROW_TOOLKIT_URL (trimmed, trailing "/" removed) when anything remains; else
// QUILLMARROW_SERVER_URL treated the same and followed by "/v1/toolkit/stable", even when
// nothing remains of it; else the built-in service address with that path. Read on every call.
std::string toolkit_address();

// The toolkit decides what gets installed and removed and its digest carries no key, so it is
// taken only over https or over plain http to this machine. The refusal text otherwise.
MaybeFailure insecure_toolkit_address(std::string_view address);

}  // namespace qm::readiness
