/*
 * Decodes strict base64 in two passes. The first checks symbols, length and padding without
 * producing output; the second gathers 6 bits per symbol and emits a byte whenever 8 are there.
 * The order of the checks decides which fault is reported.
 */
#include "scout/base64_decode.hpp"

#include <cstdint>

namespace qm::scout {

namespace {

int symbol_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string invalid_symbol(std::string_view kind, unsigned char byte, std::size_t offset) {
  return "Invalid " + std::string(kind) + " " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

Result<std::string> decode_base64(std::string_view text, Base64Padding padding) {
  // The symbols end where the trailing run of "=" begins; an "=" before that is a stray symbol.
  std::size_t symbols = text.size();
  while (symbols > 0 && text[symbols - 1] == '=') --symbols;
  for (std::size_t at = 0; at < symbols; ++at) {
    if (symbol_value(static_cast<unsigned char>(text[at])) < 0) {
      return Failure{invalid_symbol("symbol", static_cast<unsigned char>(text[at]), at)};
    }
  }
  const std::size_t pad = text.size() - symbols;
  const std::size_t partial = symbols % 4;
  if (padding == Base64Padding::none && pad > 0) return Failure{"Invalid padding"};
  // One symbol over carries 6 bits, too few for a byte.
  if (partial == 1) return Failure{"Invalid input length: " + std::to_string(symbols)};
  // Canonical padding fills the last group of four: two symbols over need "==", three need "=".
  if (padding == Base64Padding::canonical && pad != (partial == 0 ? 0 : 4 - partial)) {
    return Failure{"Invalid padding"};
  }

  std::string bytes;
  bytes.reserve(symbols * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (std::size_t at = 0; at < symbols; ++at) {
    // Old bits may fall off the top; only the lowest `bits` still matter. For "TQ", 19 and 16 give
    // 1232 with 12 bits, and 1232 >> 4 is 77, "M".
    buffer = (buffer << 6) | static_cast<std::uint32_t>(symbol_value(static_cast<unsigned char>(text[at])));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  // "TQ" leaves four zero bits and passes; "TR" ends in 17, leaves 0001 and is refused.
  if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) {
    return Failure{invalid_symbol("last symbol", static_cast<unsigned char>(text[symbols - 1]), symbols - 1)};
  }
  return bytes;
}

}  // namespace qm::scout
