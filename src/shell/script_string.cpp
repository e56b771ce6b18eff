#include "shell/script_string.hpp"

#include "common/text/utf8.hpp"
#include "json/codec.hpp"

#include <cstdint>

namespace qm::shell {
namespace {

void append_escape(std::string& out, std::uint32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xfu];
}

std::size_t sequence_length(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4; }

// The code point of the well-formed sequence of `length` bytes at `at`.
std::uint32_t code_point_at(std::string_view text, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::uint32_t value = length == 1 ? lead : lead & (0x7fu >> length);
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3fu);
  return value;
}

}  // namespace

std::string ascii_script_string(std::string_view text) {
  // The JSON writer escapes what JSON requires; what it leaves raw beyond printable ASCII is escaped here.
  const std::string literal = json::encode(utf8_lossy(text));
  std::string out;
  out.reserve(literal.size());
  for (std::size_t at = 0; at < literal.size();) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(literal[at]));
    const std::uint32_t code_point = code_point_at(literal, at, length);
    at += length;
    if (code_point < 0x7f) {
      out += static_cast<char>(code_point);
    } else if (code_point <= 0xffff) {
      append_escape(out, code_point);
    } else {
      const std::uint32_t offset = code_point - 0x10000;
      append_escape(out, 0xd800 + (offset >> 10));
      append_escape(out, 0xdc00 + (offset & 0x3ffu));
    }
  }
  return out;
}

}  // namespace qm::shell
