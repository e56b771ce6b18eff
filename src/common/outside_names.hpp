#pragma once
// The one guard for paths and names that come from outside (server data, manifests, archives,
// state files): a text the guard refuses is never joined onto a folder. The operating system
// reads a path only up to a NUL, so a NUL would make the path name something else than the text
// checked; control characters, absolute and drive paths and ".." are refused for the same reason.
// "/" and "\" both separate components, as in the Windows texts the server writes.
#include "base/maybe_failure.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Whether `c` separates path components: "/" or "\".
constexpr bool is_path_separator(char c) { return c == '/' || c == '\\'; }

// Whether the text holds a byte below 0x20 or 0x7F (NUL included).
bool holds_control_character(std::string_view text);

// Why `text` cannot be a path relative to one of the app's folders: it holds a control
// character, starts with a separator or a drive, holds ":" or a ".." component. Nothing when it
// is acceptable; empty and "." components are harmless.
MaybeFailure outside_path_problem(std::string_view text);

// Why `name` cannot be one plain file or folder name: it is empty, ".", "..", or holds a
// separator, ":" or a control character.
MaybeFailure outside_name_problem(std::string_view name);

// "Refused the path "{}": {problem}." for a path `outside_path_problem` refuses.
MaybeFailure outside_path_refusal(std::string_view text);

// "Refused the {what} "{}": {problem}." for a name `outside_name_problem` refuses; `what` says
// what the name is for ("add-on folder", "file name", "package id").
MaybeFailure outside_name_refusal(std::string_view what, std::string_view name);

// "Refused the {what} "{text}": {problem}.", the text shown as below.
std::string outside_text_refusal(std::string_view what, std::string_view text, std::string_view problem);

// The text as a message shows it: control characters as "\xNN", invalid UTF-8 as U+FFFD.
std::string shown_outside_text(std::string_view text);

}  // namespace qm
