#include "app/event_channels.hpp"

#include "app_update/update_progress.hpp"
#include "coach/coach_activity.hpp"
#include "coach/coach_finding.hpp"
#include "coach/coach_stream_jobs.hpp"

namespace qm {
namespace {

template <class Payload>
std::string payload_type(json::TypescriptForm& form) {
  return form.type_name<Payload>();
}

// A server's event passed on unchanged (kRelayedTypeText): the record the server sends it as.
template <json::Record Expected>
std::string relayed_type(json::TypescriptForm& form) {
  return "Relayed<" + form.type_name<Expected>() + ">";
}

}  // namespace

std::vector<EventChannel> event_channels() {
  return {
      {"UPDATE_PROGRESS_CHANNEL", app_update::kProgressChannel, payload_type<app_update::AppUpdateProgress>},
      // The coach service's own events, passed on as they came; a finding's frame, canvas and panel
      // stay open (unknown) for the page, which checks them against its own schemas.
      {"COACH_ACTIVITY_CHANNEL", coach::coach_stream_channel(coach::CoachStream::activity),
       relayed_type<coach::CoachActivityEntry>},
      {"COACH_FINDING_CHANNEL", coach::coach_stream_channel(coach::CoachStream::findings),
       relayed_type<coach::CoachFinding>},
  };
}

}  // namespace qm
