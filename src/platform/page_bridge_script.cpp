#include "platform/page_bridge_script.hpp"

#include "common/text/utf8.hpp"
#include "platform/page_bridge_program.hpp"

#include <nlohmann/json.hpp>

#include <utility>

namespace qm::platform {

namespace {

// A JSON string literal, which is also a JavaScript string literal; ASCII only, so no line
// separator or stray byte can end up in the script.
std::string script_string(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// The tag put before the text in place: an answer may be megabytes, and its own buffer usually
// has the room.
std::string tagged(char tag, std::string text) {
  text.insert(text.begin(), tag);
  return text;
}

}  // namespace

std::string page_bridge_script(std::string_view window_label) {
  // Run inside a function of its own, so the program's one global stays out of the page's.
  std::string script = "(() => {\n";
  script += page_bridge_program();
  script += "\nquillmarrowPageBridge.installPageBridge(" + script_string(window_label) + ");\n})();\n";
  return script;
}

bool read_page_call(std::string_view message, PageCall& call) {
  auto envelope = nlohmann::json::parse(message, nullptr, false);
  if (envelope.is_discarded() || !envelope.is_object()) return false;
  auto name = envelope.find("name");
  auto args = envelope.find("args");
  if (name == envelope.end() || !name->is_string()) return false;
  call.name = name->get<std::string>();
  call.arguments_json = args != envelope.end() && args->is_string() ? args->get<std::string>() : "{}";
  call.held_texts.clear();
  auto held = envelope.find("held");
  if (held != envelope.end() && held->is_array()) {
    for (const auto& key : *held)
      if (key.is_string() && is_held_text_name(key.get_ref<const std::string&>()))
        call.held_texts.insert(key.get<std::string>());
  }
  return true;
}

std::string page_reply_success(std::string result_json, const HeldTextNames& page_holds) {
  if (result_json.empty()) return "=null";
  if (!is_valid_utf8(result_json)) result_json = utf8_lossy(result_json);
  std::string held = answer_with_held_texts(result_json, page_holds);
  return held.empty() ? tagged('=', std::move(result_json)) : tagged('~', std::move(held));
}

std::string page_reply_failure(std::string_view error_text) { return tagged('!', utf8_lossy(error_text)); }

std::string page_event_script(std::string_view channel, std::string_view payload_json) {
  return "window.__quillmarrowDeliver && window.__quillmarrowDeliver(" + script_string(channel) + ", " +
         script_string(payload_json.empty() ? "null" : payload_json) + ");";
}

}  // namespace qm::platform
