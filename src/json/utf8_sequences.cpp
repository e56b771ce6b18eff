/*
 * Validates UTF-8 by leaping over ASCII and examining only the sequences between. is_valid_utf8
 * alternates next_non_ascii, which finds the next lead byte, with utf8_sequence_length, which
 * measures what starts there. The latter also reports how many bytes of a broken sequence belong
 * together, and append_utf8 encodes one code point.
 */
#include "json/utf8_sequences.hpp"

#include "json/word_scan.hpp"

namespace qm::json {

// `at` must lie inside `bytes`, since the lead is read unchecked. `invalid_length` is written on
// success as well, but has meaning only when 0 is returned.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at, std::size_t& invalid_length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  invalid_length = 1;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= bytes.size()) return 0;
    const unsigned char next = byte(at + i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xbf)) return 0;
    // Grows with each byte accepted, so a failure leaves the length of the good prefix. E2 82 41
    // fails at the third byte and gives 2; ED A0 fails at the second and gives 1.
    invalid_length = i + 1;
  }
  return length;
}

std::size_t next_non_ascii(std::string_view bytes, std::size_t from) {
  // Texts are mostly long ASCII runs (import strings run to megabytes): four words at a time first.
  constexpr std::size_t kWord = sizeof(word_scan::Word);
  const char* data = bytes.data();
  // OR-ing the words lets one test cover the block. The loop stops at a block holding a non-ASCII
  // byte, or when fewer than four words remain, so no load passes the end; find_first then locates
  // the exact byte.
  while (from + 4 * kWord <= bytes.size() &&
         !word_scan::any_non_ascii(word_scan::load(data + from) | word_scan::load(data + from + kWord) |
                                   word_scan::load(data + from + 2 * kWord) | word_scan::load(data + from + 3 * kWord)))
    from += 4 * kWord;
  return word_scan::find_first(bytes, from, word_scan::any_non_ascii, [](unsigned char byte) { return byte >= 0x80; });
}

bool is_valid_utf8(std::string_view bytes) {
  std::size_t invalid_length = 0;
  // A sequence length is never 0 past the check below, so `at` moves on each round and the loop
  // ends.
  for (std::size_t at = next_non_ascii(bytes, 0); at < bytes.size(); at = next_non_ascii(bytes, at)) {
    const std::size_t length = utf8_sequence_length(bytes, at, invalid_length);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

void append_utf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3f)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3f)));
  }
}

}  // namespace qm::json
