/*
 * Expands %NAME% in a path text from the process environment, after removing outer blanks and
 * quotes. With HOME=/home/u, "%HOME%/x" becomes /home/u/x. Names match case-sensitively, and a
 * name that is not set stays as written.
 */
#include "common/text/percent_variables.hpp"

#include "common/text/text.hpp"
#include "common/text/utf8.hpp"

#include <unistd.h>

namespace qm {

std::string expand_percent_variables(std::string_view path_text) {
  std::string_view unquoted = trim(path_text);
  while (unquoted.starts_with('"')) unquoted.remove_prefix(1);
  while (unquoted.ends_with('"')) unquoted.remove_suffix(1);
  std::string text(unquoted);
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view variable(*entry);
    const size_t equals = variable.find('=');
    // An entry with an empty name would give the pattern "%%".
    if (equals == std::string_view::npos || equals == 0) continue;
    const std::string_view name = variable.substr(0, equals), value = variable.substr(equals + 1);
    if (!is_valid_utf8(name) || !is_valid_utf8(value)) continue;
    const std::string pattern = "%" + std::string(name) + "%";
    if (text.find(pattern) != std::string::npos) text = replace_all(text, pattern, value);
  }
  return text;
}

}  // namespace qm
