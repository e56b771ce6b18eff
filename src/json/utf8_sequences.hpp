#pragma once
// UTF-8 as the codec checks, reads and writes it.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm::json {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// The length of the well-formed sequence that starts at `at`; 0 when there is none, with
// `invalid_length` set to the bytes of the maximal invalid subpart there.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at, std::size_t& invalid_length);

// The offset of the first byte at or after `from` that is not ASCII, else the size.
std::size_t next_non_ascii(std::string_view bytes, std::size_t from);

void append_utf8(std::string& out, char32_t code_point);

// The failure of a text that must be UTF-8 as a whole (a file read as text) and is not.
inline constexpr std::string_view kNotUtf8Text = "stream did not contain valid UTF-8";

}  // namespace qm::json
