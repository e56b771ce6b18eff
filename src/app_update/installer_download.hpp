#pragma once
// Fetching a release's installer into its version folder under Updates, hashed while it streams,
// and staged only when its SHA-256 matches the release. A staged file that still matches is
// reused without a download.
#include "app_update/release_records.hpp"
#include "app_update/staging_records.hpp"
#include "base/result.hpp"
#include "common/event_sink.hpp"

namespace qm::app_update {

// Progress events go to `events` when it is given.
Result<StagedAppUpdate> download_and_stage_installer(const AppRelease& release, EventSink* events);

// The release check again, then the download of the newer release it offers.
Result<StagedAppUpdate> download_app_update(EventSink* events);

}  // namespace qm::app_update
