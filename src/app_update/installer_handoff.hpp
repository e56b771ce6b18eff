#pragma once
// The end of an update: the staged installer, checked once more, started detached; the app then
// ends shortly afterwards so the installer can replace it.
#include "app_update/staging_records.hpp"
#include "base/maybe_failure.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::app_update {

inline constexpr std::chrono::milliseconds kExitDelay{750};

// "/S" and "/NORESTART", or none when the mode (trimmed, any ASCII case) is "ui", "visible" or
// "interactive". An absent mode is silent.
std::vector<std::string> installer_arguments(const std::optional<std::string>& mode);

// Starts the installer when it is a regular file inside Updates (once links and ".." are
// resolved) that this run downloaded and verified, and whose digest still equals the one computed
// then (and the record's); its output goes to installer_log_path(). Then `request_exit` runs on a
// thread of its own after kExitDelay. The failure's text otherwise, with nothing started.
MaybeFailure install_app_update(const StagedAppUpdate& staged, const std::optional<std::string>& mode,
                                const std::function<void()>& request_exit);

// Removes the version's folder under Updates, or the whole of Updates for an absent or blank
// version; nothing there is success. The system's text when a removal fails.
MaybeFailure cancel_app_update(const std::optional<std::string>& version);

}  // namespace qm::app_update
