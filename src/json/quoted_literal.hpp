#pragma once
// Texts quoted inside messages people read ("invalid type: string \"a\\tb\"", "task 3 panicked
// with message \"boom\""): between double quotes, '"' and '\' escaped with a backslash, NUL, tab,
// line feed and carriage return as \0, \t, \n, \r, the other C0 controls and DEL as \u{hex} in
// lower case ("\u{1b}"), every other byte as it is.
#include <string>
#include <string_view>

namespace qm::json {

// Whether the C1 controls (U+0080 to U+009F in UTF-8) are written as \u{hex} too.
enum class C1Controls { kept, escaped };

std::string quoted_literal(std::string_view text, C1Controls c1_controls);

}  // namespace qm::json
