#pragma once
// The page side of the bridge as the shell sees it: the user script that installs
// `window.quillmarrow` before any page script runs (the page half itself is built from
// ui/src/native/pageBridge, page_bridge_program.hpp), the texts the two sides exchange, and the
// script that delivers a batch of events.
#include "shell/held_texts.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

// The name of the script message handler (window.webkit.messageHandlers.<name>).
inline constexpr std::string_view kBridgeHandlerName = "quillmarrow";

// The user script for a window's top frame: the page half, installed with the window's label and
// its bridge key.
std::string page_bridge_script(std::string_view window_label, std::string_view bridge_key);

// One call from the page: {"name": "...", "args": "<JSON text>", "held": ["<name>", ...],
// "key": "<bridge key>"} as text.
struct PageCall {
  std::string name;
  std::string arguments_json;
  shell::HeldTextNames held_texts;  // what the page holds of its earlier answers' long texts
  std::string key;                  // empty when the message carries none
};
// False when the message is not a call (the page then gets an error back).
bool read_page_call(std::string_view message, PageCall& call);

// The text a reply carries to the page: "=" and the answer's JSON text ("null" when empty), "~" and
// the answer with what the page holds of it by name (held_texts.hpp), or "!" and the error text; all
// well-formed UTF-8, since WebKit drops a text that is not.
std::string page_reply_success(std::string result_json, const shell::HeldTextNames& page_holds = {});
std::string page_reply_failure(std::string_view error_text);

// One event for the page: its channel and its payload's JSON text.
struct PageEvent {
  std::string channel;
  std::string payload_json;
};
// A script that hands the events, in their order, to the page's listeners of their channels.
std::string page_events_script(const std::vector<PageEvent>& events);

}  // namespace qm::platform
