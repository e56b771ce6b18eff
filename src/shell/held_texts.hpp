#pragma once
// Long texts the page already holds do not cross again. Crossing costs WebKit a copy of every
// byte on each side, and the scan's answer carries the same megabytes of import strings, and the
// same hundreds of kilobytes of records, after every action; so the app names each long text it
// sent, the page keeps the texts of its recent answers by name and lists them in each call, and
// an answer refers to those it holds. Two kinds are held: long string literals, and large arrays
// and objects (sent as their JSON text; the page gives each answer a copy of its own, so no two
// answers share an object).
#include <string>
#include <string_view>
#include <unordered_set>

namespace qm::shell {

// A JSON string literal at least this long, quotes included, is sent once and then referred to;
// so is an array or object at least this long once its long literals are referred to, when it
// holds no other such array or object and came in an earlier answer too (a value that changes
// with every answer would cross twice, as itself and as text).
inline constexpr std::size_t kHeldTextMinBytes = 4096;

// What stands before a name in place of a held literal, and in place of a held array or object;
// our JSON writer spells a NUL only as \u0000, so an answer with a text that could start with
// either (they share `kHeldMarkerStem`) is sent whole instead.
inline constexpr std::string_view kHeldMarkerStem = "\\u0000held";
inline constexpr std::string_view kHeldTextMarker = "\\u0000held:";
inline constexpr std::string_view kHeldValueMarker = "\\u0000held=";

// The names of the texts a page says it holds: decimal numbers this process gave out.
using HeldTextNames = std::unordered_set<std::string>;
bool is_held_text_name(std::string_view text);

// The answer as `[{"<name>": <literal or JSON text>, ...}, <answer>]` where each long literal and
// each held array or object of the answer is a marker and its name, and the object carries the
// texts the page does not hold yet; empty when nothing of the answer is held (or it is no JSON
// text the markers could be put in safely). Any thread may call it.
std::string answer_with_held_texts(std::string_view answer_json, const HeldTextNames& page_holds);

}  // namespace qm::shell
