#pragma once
// The re-hash of a staged installer: the download's cache check and the hand-off's last check.
#include "app_update/release_records.hpp"
#include "app_update/staging_records.hpp"
#include "base/result.hpp"

#include <filesystem>

namespace qm::app_update {

// The file's record when it is a regular file whose SHA-256 equals the release's digest; else
// "Installer is not staged.", "Staged installer sha256 does not match release metadata." or the
// system's text when the file cannot be read.
Result<StagedAppUpdate> verify_staged_installer(const std::filesystem::path& path, const AppRelease& release);

}  // namespace qm::app_update
