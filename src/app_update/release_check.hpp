#pragma once
// The release check: does the release feed offer an installer newer than this build? Every
// problem becomes a warning inside the status; nothing is kept between calls.
#include "app_update/release_records.hpp"
#include "base/maybe_failure.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::app_update {

// The version of this build.
inline constexpr std::string_view kAppVersion = "0.3.5";

// QUILLMARROW_APP_UPDATE_URL used whole, else QUILLMARROW_SERVER_URL + "/v1/app/linux/latest",
// else the built-in service's feed; each variable trimmed and stripped of trailing "/", and
// passed over when nothing is left. Read anew on every call.
std::string release_feed_address();

// The field checks of a release record; the first failure's message, or nothing.
MaybeFailure validate_release_metadata(const AppRelease& release);

// One GET of the feed, checked and compared with this build's version. Never fails.
AppUpdateStatus fetch_app_update_status();

}  // namespace qm::app_update
