#pragma once
// Every channel the native side pushes events to the page on (`EventSink::emit`), with the payload
// its events carry. The page's side is generated from this table (tools/page-contract writes
// ui/src/native/eventChannels.ts and the payload types of records.ts).
#include "json/typescript_form.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct EventChannel {
  std::string_view constant;  // the page's name for it: "UPDATE_PROGRESS_CHANNEL"
  std::string_view channel;   // "app-update://progress"
  // The payload's TypeScript, the records it holds added to the form.
  std::string (*payload_type)(json::TypescriptForm&);
};

std::vector<EventChannel> event_channels();

}  // namespace qm
