#pragma once
// A text as a JSON string literal in ASCII alone, which is also a JavaScript string literal that no
// line separator or stray byte can end: what the shell writes into the scripts it runs in a page.
#include <string>
#include <string_view>

namespace qm::shell {

// Between double quotes: '"' and '\' escaped, \b \f \n \r \t, every other control character,
// DEL and everything beyond ASCII as lower-case \u escapes (a character beyond U+FFFF as its
// surrogate pair); bytes that are not UTF-8 stand as U+FFFD.
std::string ascii_script_string(std::string_view text);

}  // namespace qm::shell
