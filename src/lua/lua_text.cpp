/*
 * Quotes a text for Lua by searching for the next character that needs an escape, copying
 * everything before it in one go and then writing the escape.
 */
#include "lua/lua_text.hpp"

#include "json/word_scan.hpp"

namespace qm::lua {
namespace {

namespace word_scan = json::word_scan;

bool is_escaped(unsigned char c) { return c == '\\' || c == '"' || c == '\r' || c == '\n'; }

// The same test as is_escaped for a whole word at once; both must name the same four characters.
word_scan::Word may_hold_escaped(word_scan::Word word) {
  return word_scan::any_equal(word, '\\') | word_scan::any_equal(word, '"') | word_scan::any_equal(word, '\r') |
         word_scan::any_equal(word, '\n');
}

}  // namespace

std::string lua_quote_string(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  // Import strings run to hundreds of kilobytes: copy the plain runs whole.
  for (std::size_t start = 0;;) {
    const std::size_t special = word_scan::find_first(text, start, may_hold_escaped, is_escaped);
    quoted.append(text.data() + start, special - start);
    if (special == text.size()) break;
    switch (text[special]) {
      case '\\':
        quoted += "\\\\";
        break;
      case '"':
        quoted += "\\\"";
        break;
      case '\r':
        quoted += "\\r";
        break;
      // Only the line feed is left here. A character added to is_escaped needs its own case, or it
      // would come out as \n.
      default:
        quoted += "\\n";
        break;
    }
    start = special + 1;
  }
  quoted += '"';
  return quoted;
}

}  // namespace qm::lua
