#pragma once
// The toolkit's `signature`: "sha256:" and the digest of a compact JSON text of the snapshot.
// The service has signed three forms over time; a signature of any of them is accepted.
#include "model/toolkit_snapshot.hpp"

#include <string>
#include <string_view>

namespace qm::readiness {

// The three signed texts, in the order they are tried.
enum class SignedForm { full, basic_weakauras, packages_only };

// The signed text of one form: schemaVersion 2, toolkitId, channel, version, revision,
// publishedAt, minAppVersion, packages, then (not for packages_only) weakauras and the presets,
// retired items and M+ trash files that are not empty. Never featureGates or signature.
std::string signed_text(const ToolkitSnapshot& snapshot, SignedForm form);

// "sha256:" and the 64 lower-case hexadecimal digits of the text's SHA-256.
std::string sha256_signature(std::string_view text);

// The trimmed signature equals the digest of one of the forms, ASCII case ignored. Each form is
// written and hashed only when the forms before it did not match.
bool signature_matches(const ToolkitSnapshot& snapshot);

}  // namespace qm::readiness
