/*
 * Turns a JSON value into one fixed text by recursion: arrays and objects call back into
 * `canonical_json_text` for their parts, and keys and strings both go through `quoted_text`. Any
 * change to the escaping, separators or number form changes the content hashes built on this text.
 */
#include "common/text/canonical_json.hpp"

#include "common/text/text.hpp"
#include "json/number_text.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>

namespace qm {
namespace {

// The ASCII space is let through first, since its category is among those refused below. Grapheme
// extenders need their own test because combining marks such as U+0301 would otherwise reach the
// default case and count as printable.
bool is_printable(UChar32 c) {
  if (c == ' ') return true;
  if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND)) return false;
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR:
      return false;
    default:
      return true;
  }
}

}  // namespace

std::string quoted_text(std::string_view text) {
  std::string out = "\"";
  int32_t at = 0;
  const auto length = static_cast<int32_t>(text.size());
  while (at < length) {
    const int32_t start = at;
    UChar32 c = 0;
    // Moves `at` past one character, or past an invalid sequence, and sets `c` negative for the
    // latter.
    U8_NEXT(text.data(), at, length, c);
    switch (c) {
      case '"':
        out += "\\\"";
        // Continues the while loop, not the switch, so the code after the switch sees only
        // characters without a short escape.
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case 0:
        out += "\\0";
        continue;
      default:
        break;
    }
    if (c < 0) {
      out += "\xEF\xBF\xBD";  // an invalid sequence reads as the replacement character
    } else if (is_printable(c)) {
      // Copies the original bytes of the character from `start` to `at` instead of encoding it
      // again.
      out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(at - start)));
    } else {
      char escaped[16];
      std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out + "\"";
}

std::string canonical_json_text(const json::Value& value) {
  const auto& storage = value.storage();
  if (std::holds_alternative<std::monostate>(storage)) return "null";
  if (const auto* flag = value.get_if<bool>()) return *flag ? "true" : "false";
  if (const auto* text = value.get_if<std::string>()) return quoted_text(*text);
  if (const auto* elements = value.get_if<json::Array>()) {
    std::vector<std::string> pieces;
    pieces.reserve(elements->size());
    for (const auto& element : *elements) pieces.push_back(canonical_json_text(element));
    return "[" + join(pieces, ",") + "]";
  }
  if (const auto* members = value.get_if<json::Object>())
    return "{" + join(canonical_json_members(*members), ",") + "}";
  // Every other kind has returned by now, so what remains is a number.
  return json::number_text(value);
}

std::vector<std::string> canonical_json_members(const json::Object& members) {
  std::vector<std::string> pieces;
  pieces.reserve(members.size());
  // Nothing is sorted here: the key order of the text is the iteration order of `json::Object`.
  for (const auto& [key, member] : members) pieces.push_back(quoted_text(key) + ":" + canonical_json_text(member));
  return pieces;
}

}  // namespace qm
