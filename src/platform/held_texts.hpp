#pragma once
// Long texts the page already holds do not cross again. Crossing costs WebKit a copy of every
// byte on each side, and the scan's answer carries the same megabytes of import strings after
// every action; so the app names each long text it sent, the page keeps the texts of its recent
// answers by name and lists them in each call, and an answer refers to those it holds.
#include <string>
#include <string_view>
#include <unordered_set>

namespace qm::platform {

// A JSON string literal at least this long, quotes included, is sent once and then referred to.
inline constexpr std::size_t kHeldTextMinBytes = 4096;

// What stands before a name in place of a text the page holds; our JSON writer spells a NUL only
// as \u0000, so an answer whose texts could start with it is sent whole instead.
inline constexpr std::string_view kHeldTextMarker = "\\u0000held:";

// The names of the texts a page says it holds: decimal numbers this process gave out.
using HeldTextNames = std::unordered_set<std::string>;
bool is_held_text_name(std::string_view text);

// The answer as `[{"<name>": <literal>, ...}, <answer>]` where each long literal of the answer is
// the marker and its name, and the object carries the literals the page does not hold yet; empty
// when the answer has no long literal (or is no JSON text the marker could be put in safely).
// Any thread may call it.
std::string answer_with_held_texts(std::string_view answer_json, const HeldTextNames& page_holds);

}  // namespace qm::platform
