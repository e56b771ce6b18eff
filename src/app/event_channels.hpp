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

// The page's type of an event a server sent that the native side passes on as it came
// (coach/coach_event_stream.hpp): a channel's payload `Relayed<Record>`.
inline constexpr std::string_view kRelayedTypeText =
    "// An event a server sent, passed on by the native side as it came: the record the server sends, or any\n"
    "// other JSON value it sent instead, so the page checks that it holds an object before it reads the\n"
    "// record's members (their own types are the server's word, not checked on the way).\n"
    "export type Relayed<Expected extends object> = Expected | string | number | boolean | null | unknown[];\n";

}  // namespace qm
