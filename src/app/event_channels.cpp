#include "app/event_channels.hpp"

#include "app_update/update_progress.hpp"
#include "coach/coach_stream_jobs.hpp"
#include "json/value.hpp"

namespace qm {
namespace {

template <class Payload>
std::string payload_type(json::TypescriptForm& form) {
  return form.type_name<Payload>();
}

}  // namespace

std::vector<EventChannel> event_channels() {
  return {
      {"UPDATE_PROGRESS_CHANNEL", app_update::kProgressChannel, payload_type<app_update::AppUpdateProgress>},
      // The coach service's own events, passed on as they came.
      {"COACH_ACTIVITY_CHANNEL", coach::coach_stream_channel(coach::CoachStream::activity), payload_type<json::Value>},
      {"COACH_FINDING_CHANNEL", coach::coach_stream_channel(coach::CoachStream::findings), payload_type<json::Value>},
  };
}

}  // namespace qm
