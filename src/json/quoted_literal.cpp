/*
 * Builds a double-quoted literal in one pass over the bytes, replacing those that would break the
 * quoting or not show in a message and copying the rest.
 */
#include "json/quoted_literal.hpp"

#include <cstdio>

namespace qm::json {
namespace {

void append_code_point_escape(std::string& out, unsigned code_point) {
  char buffer[16];
  // Eight hex digits, the widest an unsigned of 32 bits needs, take 13 bytes here with the
  // terminator.
  std::snprintf(buffer, sizeof buffer, "\\u{%x}", code_point);
  out += buffer;
}

}  // namespace

std::string quoted_literal(std::string_view text, C1Controls c1_controls) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '\0':
        out += "\\0";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          append_code_point_escape(out, byte);
        } else if (c1_controls == C1Controls::escaped && byte == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) < 0xa0) {
          append_code_point_escape(out, static_cast<unsigned char>(text[i + 1]));
          ++i;
        } else {
          out.push_back(static_cast<char>(byte));
        }
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace qm::json
