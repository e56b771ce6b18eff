#pragma once
// The canonical text of a free JSON value: compact, object members in ascending byte order of
// their keys, texts in the quoted form below, numbers as `json::number_text` writes them. Content
// hashes are taken over it, so it must stay byte for byte the same for the same value.
#include "json/value.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// A double quote, the characters, a double quote: '"' and '\' escaped with a backslash; line
// feed, carriage return, tab and NUL as \n, \r, \t, \0; every other character that is not
// printable (categories Cc, Cf, Cs, Co, Cn, Zl, Zp, Zs but the ASCII space) or that extends a
// grapheme as \u{hex} in lower case ("\u{a0}", "\u{301}"); the rest unchanged.
std::string quoted_text(std::string_view text);

std::string canonical_json_text(const json::Value& value);

// Each member as "{quoted key}:{canonical value}", in the order given.
std::vector<std::string> canonical_json_members(const json::Object& members);

}  // namespace qm
