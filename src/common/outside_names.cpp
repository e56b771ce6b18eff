/*
 * Checks texts from outside before they are used as relative paths or single names, and words the
 * refusal. The two `_problem` functions return only the reason, or nothing when the text passes;
 * the `_refusal` functions call them and wrap the reason in a full sentence. The checks work on
 * the text alone and never touch the file system.
 */
#include "common/outside_names.hpp"

#include "common/text/utf8.hpp"

#include <algorithm>

namespace qm {
namespace {

constexpr std::string_view kLeadsOutside = "it leads outside the game folder";

bool is_control(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20; the cast
  // keeps UTF-8 letters from counting as controls.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool has_drive_prefix(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return false;
  const char letter = text[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

bool has_parent_component(std::string_view text) {
  std::size_t start = 0;
  // Runs one step past the end so that the last component is compared too: in "a/..", i = 4 closes
  // the component that starts at 2. Only an exact ".." matches, so "a..b" and "..." pass.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !is_path_separator(text[i])) continue;
    if (text.substr(start, i - start) == "..") return true;
    start = i + 1;
  }
  return false;
}

}  // namespace

bool holds_control_character(std::string_view text) { return std::any_of(text.begin(), text.end(), is_control); }

MaybeFailure outside_path_problem(std::string_view text) {
  if (holds_control_character(text)) return Failure{"it holds a control character"};
  if (!text.empty() && is_path_separator(text.front())) return Failure{std::string(kLeadsOutside)};
  // Tested before the general ":" rule so that "C:\x" is reported as leading outside, while "ab:c"
  // gets the ":" reason.
  if (has_drive_prefix(text) || has_parent_component(text)) return Failure{std::string(kLeadsOutside)};
  if (text.find(':') != std::string_view::npos) return Failure{"it holds \":\""};
  return std::nullopt;
}

MaybeFailure outside_name_problem(std::string_view name) {
  // A name must not be empty, whereas `outside_path_problem` lets an empty text through.
  if (name.empty()) return Failure{"it is empty"};
  if (holds_control_character(name)) return Failure{"it holds a control character"};
  if (name == "." || name == "..") return Failure{"it is \"" + std::string(name) + "\""};
  if (std::any_of(name.begin(), name.end(), is_path_separator)) return Failure{"it holds a path separator"};
  if (name.find(':') != std::string_view::npos) return Failure{"it holds \":\""};
  return std::nullopt;
}

MaybeFailure outside_path_refusal(std::string_view text) {
  if (auto problem = outside_path_problem(text)) return Failure{outside_text_refusal("path", text, *problem)};
  return std::nullopt;
}

MaybeFailure outside_name_refusal(std::string_view what, std::string_view name) {
  if (auto problem = outside_name_problem(name)) return Failure{outside_text_refusal(what, name, *problem)};
  return std::nullopt;
}

std::string outside_text_refusal(std::string_view what, std::string_view text, std::string_view problem) {
  return "Refused the " + std::string(what) + " \"" + shown_outside_text(text) + "\": " + std::string(problem) + ".";
}

std::string shown_outside_text(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  // Invalid UTF-8 is replaced first, so the loop only has control characters left to escape; byte
  // 0x1B becomes the four characters \x1B.
  for (const char c : utf8_lossy(text)) {
    if (!is_control(c)) {
      shown.push_back(c);
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    shown += "\\x";
    shown.push_back(kHex[byte >> 4]);
    shown.push_back(kHex[byte & 0x0F]);
  }
  return shown;
}

}  // namespace qm
