/*
 * The codec in json/utf8_sequences.hpp decides what is well formed; the lossy conversion walks the
 * bytes with it, copying ASCII runs in bulk and taking the rest one sequence at a time.
 */
#include "common/text/utf8.hpp"

#include "json/utf8_sequences.hpp"

namespace qm {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

bool is_valid_utf8(std::string_view bytes) { return json::is_valid_utf8(bytes); }

bool is_ascii(std::string_view bytes) { return json::next_non_ascii(bytes, 0) == bytes.size(); }

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  size_t invalid_length = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t ascii_end = json::next_non_ascii(bytes, at);
    text.append(bytes.substr(at, ascii_end - at));
    at = ascii_end;
    if (at == bytes.size()) break;
    const size_t length = json::utf8_sequence_length(bytes, at, invalid_length);
    // Length 0 marks an invalid sequence; `invalid_length` then says how many bytes this one
    // replacement stands for.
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
