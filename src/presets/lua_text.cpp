/*
 * Turns a text into a double-quoted Lua string literal, alternating between copying a plain run
 * and escaping the character that ended it.
 */
#include "presets/lua_text.hpp"

namespace qm::presets {
namespace {

bool is_escaped(char c) { return c == '\\' || c == '"' || c == '\r' || c == '\n'; }

}  // namespace

std::string lua_quote_string(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  // Import strings run to hundreds of kilobytes: copy the plain runs whole.
  while (!text.empty()) {
    std::size_t special = 0;
    while (special < text.size() && !is_escaped(text[special])) ++special;
    quoted.append(text.substr(0, special));
    if (special == text.size()) break;
    switch (text[special]) {
      case '\\': quoted += "\\\\"; break;
      case '"': quoted += "\\\""; break;
      case '\r': quoted += "\\r"; break;
      // Only a line feed gets here; another character added to is_escaped needs its own case.
      default: quoted += "\\n"; break;
    }
    text.remove_prefix(special + 1);
  }
  quoted += '"';
  return quoted;
}

}  // namespace qm::presets
