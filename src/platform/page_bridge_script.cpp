#include "platform/page_bridge_script.hpp"

#include "common/utf8.hpp"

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

constexpr std::string_view kScriptBody = R"JS(
  if (window.quillmarrow) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quillmarrow;
  if (!handler) return;
  const errorText = (error) =>
    typeof error === "string" ? error : error && typeof error.message === "string" ? error.message : String(error);
  const invoke = (name, args) => {
    let argsText;
    try {
      argsText = JSON.stringify(args === undefined ? {} : args);
    } catch (error) {
      return Promise.reject(errorText(error));
    }
    // Every reply arrives as the text of a rejection (see page_reply.cpp): "=" and the answer's
    // JSON text, or "!" and the error text. Other rejections come from WebKit itself, and a
    // resolution only when a reply was lost.
    return handler.postMessage(JSON.stringify({ name: String(name), args: argsText })).then(
      () => {
        throw "the app sent no readable answer to " + String(name);
      },
      (error) => {
        const text = error && typeof error.message === "string" ? error.message : null;
        if (text === null || (text[0] !== "=" && text[0] !== "!")) throw errorText(error);
        if (text[0] === "!") throw text.slice(1);
        try {
          return JSON.parse(text.slice(1));
        } catch (parseError) {
          throw errorText(parseError);
        }
      });
  };
  const listeners = new Map();
  const listen = (channel, listener) => {
    if (typeof listener !== "function") return Promise.reject("listen needs a handler function");
    const key = String(channel);
    let entries = listeners.get(key);
    if (!entries) listeners.set(key, (entries = new Set()));
    const entry = (event) => listener(event);
    entries.add(entry);
    return Promise.resolve(() => {
      entries.delete(entry);
    });
  };
  const deliver = (channel, payloadText) => {
    const entries = listeners.get(channel);
    if (!entries || entries.size === 0) return;
    const payload = JSON.parse(payloadText);
    for (const entry of Array.from(entries)) {
      try {
        entry({ event: channel, payload });
      } catch (error) {
        console.error(error);
      }
    }
  };
  Object.defineProperty(window, "__quillmarrowDeliver", { value: deliver });
  Object.defineProperty(window, "quillmarrow", {
    value: Object.freeze({ invoke, listen, windowLabel }),
    enumerable: true,
  });
})();
)JS";

}  // namespace

std::string page_bridge_script(std::string_view window_label) {
  std::string script = "(() => {\n  const windowLabel = " + script_string(window_label) + ";";
  script += kScriptBody;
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
  return true;
}

std::string page_reply_success(std::string result_json) {
  if (result_json.empty()) return "=null";
  return tagged('=', is_valid_utf8(result_json) ? std::move(result_json) : utf8_lossy(result_json));
}

std::string page_reply_failure(std::string_view error_text) { return tagged('!', utf8_lossy(error_text)); }

std::string page_event_script(std::string_view channel, std::string_view payload_json) {
  return "window.__quillmarrowDeliver && window.__quillmarrowDeliver(" + script_string(channel) + ", " +
         script_string(payload_json.empty() ? "null" : payload_json) + ");";
}

}  // namespace qm::platform
