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
  // The long texts of recent answers by name (held_texts.hpp), least recently used first: long
  // strings, and large arrays and objects, by their JSON text until first used and then by a
  // parsed copy that is never given out (it counts twice the text's length); a text a call in
  // flight named stays until its answer came.
  const heldTexts = new Map();
  const heldTextMarker = "\u0000held:";
  const heldValueMarker = "\u0000held=";
  const heldMarkerInJson = "\\u0000held"; // either marker as a held JSON text spells it
  const heldCharsKept = 16 * 1024 * 1024;
  let heldChars = 0;
  const pinHeld = (keys, by) => {
    for (const key of keys) heldTexts.get(key).pins += by;
  };
  const keepHeld = (texts) => {
    for (const key of Object.keys(texts)) {
      if (heldTexts.has(key)) continue;
      heldTexts.set(key, { text: texts[key], chars: texts[key].length, pins: 0 });
      heldChars += texts[key].length;
    }
  };
  const useHeld = (key) => {
    const entry = heldTexts.get(key);
    if (!entry) throw "the answer names a text the page no longer holds";
    heldTexts.delete(key);
    heldTexts.set(key, entry);
    return entry;
  };
  const trimHeld = () => {
    for (const [key, entry] of heldTexts) {
      if (heldChars <= heldCharsKept) return;
      if (entry.pins > 0) continue;
      heldTexts.delete(key);
      heldChars -= entry.chars;
    }
  };
  // A copy of a parsed value, made much faster than parsing its text again; "__proto__" stays a
  // plain member, as JSON.parse made it.
  const copyParsed = (value) => {
    if (value === null || typeof value !== "object") return value;
    if (Array.isArray(value)) return value.map(copyParsed);
    const copy = {};
    for (const key of Object.keys(value)) {
      const member = copyParsed(value[key]);
      if (key === "__proto__")
        Object.defineProperty(copy, key, { value: member, writable: true, enumerable: true, configurable: true });
      else copy[key] = member;
    }
    return copy;
  };
  const parsedHeld = (entry) => {
    if (entry.parsed === undefined) {
      const parsed = JSON.parse(entry.text);
      entry.parsed = entry.text.includes(heldMarkerInJson) ? restoreHeld(parsed) : parsed;
      entry.text = null;
      heldChars += entry.chars;
      entry.chars *= 2;
    }
    return entry.parsed;
  };
  // Puts the held texts back in place, each held array or object as a copy of its own so that no
  // two answers share one; redefining a member keeps its place (and "__proto__" stays a plain
  // member, as JSON.parse made it).
  const restoreHeld = (value) => {
    if (typeof value === "string") {
      if (value.startsWith(heldTextMarker)) return useHeld(value.slice(heldTextMarker.length)).text;
      if (value.startsWith(heldValueMarker))
        return copyParsed(parsedHeld(useHeld(value.slice(heldValueMarker.length))));
      return value;
    }
    if (value === null || typeof value !== "object") return value;
    for (const key of Object.keys(value)) {
      const member = value[key];
      const restored = restoreHeld(member);
      if (restored !== member)
        Object.defineProperty(value, key, { value: restored, writable: true, enumerable: true, configurable: true });
    }
    return value;
  };
  const readAnswer = (text) => {
    if (text[0] === "=") return JSON.parse(text.slice(1));
    const [texts, answer] = JSON.parse(text.slice(1));
    keepHeld(texts);
    return restoreHeld(answer);
  };
  const invoke = (name, args) => {
    let argsText;
    try {
      argsText = JSON.stringify(args === undefined ? {} : args);
    } catch (error) {
      return Promise.reject(errorText(error));
    }
    const held = Array.from(heldTexts.keys());
    pinHeld(held, 1);
    // Every reply arrives as the text of a rejection (see page_reply.cpp): "=" and the answer's
    // JSON text, "~" and the answer with what the page holds of it by name, or "!" and the error
    // text. Other rejections come from WebKit itself, and a resolution only when a reply was lost.
    return handler.postMessage(JSON.stringify({ name: String(name), args: argsText, held })).then(
      () => {
        throw "the app sent no readable answer to " + String(name);
      },
      (error) => {
        const text = error && typeof error.message === "string" ? error.message : null;
        if (text === null || !"=~!".includes(text[0])) throw errorText(error);
        if (text[0] === "!") throw text.slice(1);
        try {
          return readAnswer(text);
        } catch (parseError) {
          throw errorText(parseError);
        }
      }).finally(() => {
        pinHeld(held, -1);
        trimHeld();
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
