/*
 * Turns arbitrary bytes into valid UTF-8 text: utf8_lossy steps through the input with
 * valid_sequence_length, copying each valid sequence and putting one U+FFFD in place of each
 * invalid stretch.
 */
#include "common/utf8.hpp"

#include "json/utf8.hpp"

namespace qm {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid sequence starting at `at`, or 0 with `invalid_length` set to the number of
// bytes that form the maximal invalid subpart there.
size_t valid_sequence_length(std::string_view bytes, size_t at, size_t& invalid_length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  invalid_length = 1;
  if (lead < 0x80) return 1;
  size_t length = 0;
  // The second byte's range is narrower for four leads: E0 and F0 would otherwise admit overlong
  // forms, ED surrogates, and F4 code points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if (at + i >= bytes.size()) return 0;
    const unsigned char next = byte(at + i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    // Counts the bytes accepted so far: for E2 82 41 it reaches 2 before 41 fails, so one
    // replacement covers E2 82 and 41 is read afresh.
    invalid_length = i + 1;
  }
  return length;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) { return json::is_valid_utf8(bytes); }

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  size_t invalid_length = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = valid_sequence_length(bytes, at, invalid_length);
    if (length == 0) {
      text += kReplacement;
      at += invalid_length;
    } else {
      text.append(bytes.substr(at, length));
      at += length;
    }
  }
  return text;
}

}  // namespace qm
