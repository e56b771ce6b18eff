/*
 * Turns a task fault into one printable line. The message goes through the quoting function, so
 * line breaks and control characters in it can't split or garble that line, and a message that is
 * present but empty still shows as a pair of quotes.
 */
#include "lib/fault_text.hpp"

#include <cstdio>

namespace qm {

std::string quoted_literal(std::string_view text) {
  std::string quoted = "\"";
  // Unsigned, since a signed char would make bytes from 0x80 up negative and the control test
  // below would escape them; as it is, UTF-8 text passes unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\0':
        quoted += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char escape[12];
          std::snprintf(escape, sizeof escape, "\\u{%x}", c);
          quoted += escape;
        } else {
          quoted += static_cast<char>(c);
        }
    }
  }
  return quoted + "\"";
}

std::string task_fault_text(std::uint64_t task, std::optional<std::string_view> message) {
  std::string text = "task " + std::to_string(task) + " panicked";
  if (message) text += " with message " + quoted_literal(*message);
  return text;
}

}  // namespace qm
