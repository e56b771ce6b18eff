#pragma once
// The package-source vocabulary: which catalogue packages installation can fetch by itself and
// the sentence that says why one cannot. No network, no disk: validation and the status of every
// package on every scan ask these.
#include "base/maybe_failure.hpp"
#include "model/managed_package.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::install {

inline constexpr std::string_view kNoSupportedSourceText =
    "No supported auto-install source. Use a GitHub repository or branch URL, a direct "
    "downloadable file, or a supported managed source type.";

// A download of mode "officialUrl" (any ASCII case) whose url is not blank.
bool has_official_download(const ManagedPackage& package);

// A download of mode "officialUrl" with a url, one of the nine managed source types, or an
// "external" source whose address installation can use without asking the network.
bool supports_auto_install(const ManagedPackage& package);

// Nothing when the package can be installed automatically; otherwise the reason.
MaybeFailure validate_auto_install_source(const ManagedPackage& package);

}  // namespace qm::install
