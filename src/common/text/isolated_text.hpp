#pragma once
// Outside text (a package's name from the server) put into one of the app's own sentences.
#include <string>
#include <string_view>

namespace qm {

// The text between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE: however its
// own characters run (right to left, or a U+202E override left open), the rest of the sentence
// keeps its order.
std::string isolated(std::string_view text);

}  // namespace qm
