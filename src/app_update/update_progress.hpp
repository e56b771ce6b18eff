#pragma once
// The download's progress events on "app-update://progress".
#include "app_update/staging_records.hpp"
#include "common/event_sink.hpp"

#include <string_view>

namespace qm::app_update {

inline constexpr std::string_view kProgressChannel = "app-update://progress";

// Sends the event when there is a sink; nothing otherwise.
void emit_update_progress(EventSink* events, const AppUpdateProgress& progress);

}  // namespace qm::app_update
