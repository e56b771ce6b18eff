#include "platform/page_bridge_script.hpp"

#include "common/text/utf8.hpp"
#include "json/value.hpp"
#include "platform/page_bridge_program.hpp"
#include "shell/script_string.hpp"

#include <utility>

namespace qm::platform {

namespace {

// The tag put before the text in place: an answer may be megabytes, and its own buffer usually
// has the room.
std::string tagged(char tag, std::string text) {
  text.insert(text.begin(), tag);
  return text;
}

}  // namespace

std::string page_bridge_script(std::string_view window_label, std::string_view bridge_key) {
  // Run inside a function of its own, so the program's one global stays out of the page's.
  std::string script = "(() => {\n";
  script += page_bridge_program();
  script += "\nquillmarrowPageBridge.installPageBridge(" + shell::ascii_script_string(window_label) + ", " +
            shell::ascii_script_string(bridge_key) + ");\n})();\n";
  return script;
}

bool read_page_call(std::string_view message, PageCall& call) {
  const Result<json::Value> envelope = json::parse_value(message);
  if (!envelope || !envelope->get_if<json::Object>()) return false;
  const json::Value* name = envelope->find("name");
  const json::Value* args = envelope->find("args");
  if (!name || !name->get_if<std::string>()) return false;
  call.name = *name->get_if<std::string>();
  call.arguments_json = args && args->get_if<std::string>() ? *args->get_if<std::string>() : "{}";
  const json::Value* key = envelope->find("key");
  call.key = key && key->get_if<std::string>() ? *key->get_if<std::string>() : "";
  call.held_texts.clear();
  const json::Value* held = envelope->find("held");
  if (const auto* keys = held ? held->get_if<json::Array>() : nullptr) {
    for (const json::Value& key : *keys) {
      const auto* text = key.get_if<std::string>();
      if (text && shell::is_held_text_name(*text)) call.held_texts.insert(*text);
    }
  }
  return true;
}

std::string page_reply_success(std::string result_json, const shell::HeldTextNames& page_holds) {
  if (result_json.empty()) return "=null";
  if (!is_valid_utf8(result_json)) result_json = utf8_lossy(result_json);
  std::string held = shell::answer_with_held_texts(result_json, page_holds);
  return held.empty() ? tagged('=', std::move(result_json)) : tagged('~', std::move(held));
}

std::string page_reply_failure(std::string_view error_text) { return tagged('!', utf8_lossy(error_text)); }

std::string page_events_script(const std::vector<PageEvent>& events) {
  // A flat array of channel and payload texts: the page parses a payload only when its channel has
  // listeners.
  std::string script = "window.__quillmarrowDeliver && window.__quillmarrowDeliver([";
  for (const PageEvent& event : events) {
    if (&event != &events.front()) script += ',';
    script += shell::ascii_script_string(event.channel);
    script += ',';
    script += shell::ascii_script_string(event.payload_json.empty() ? "null" : event.payload_json);
  }
  script += "]);";
  return script;
}

}  // namespace qm::platform
