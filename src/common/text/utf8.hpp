#pragma once
// UTF-8 checks for texts that come from the file system or the network, where any bytes may occur.
#include <string>
#include <string_view>

namespace qm {

// Well-formed UTF-8 (the codec's own test): no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// Every byte below 0x80.
bool is_ascii(std::string_view bytes);

// The bytes with every invalid sequence replaced by U+FFFD, one replacement per maximal invalid
// subpart, as the Unicode standard recommends.
std::string utf8_lossy(std::string_view bytes);

}  // namespace qm
