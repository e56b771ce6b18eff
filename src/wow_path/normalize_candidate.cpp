/*
 * Reduces a path text to the game's folder in a fixed order: trim and expand the text, turn it
 * into a local path, replace a file by its folder, resolve links, then step up from Interface or
 * down into _retail_. The name checks look at the last components only, so the earlier steps must
 * have settled what those are.
 */
#include "wow_path/normalize_candidate.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/files/path_helpers.hpp"
#include "common/outside_names.hpp"
#include "common/text/percent_variables.hpp"
#include "common/text/text.hpp"
#include "wow_path/wine_prefixes.hpp"

#include <string>

namespace qm::wow_path {

namespace fs = std::filesystem;

namespace {

bool exists_as(const fs::path& path, fs::file_type type) {
  // A failed status has the type none or not_found, so a path that is missing or unreadable gives
  // false here and throws nothing.
  std::error_code error;
  return fs::status(path, error).type() == type;
}

// A drive path goes to the first prefix where it names something; otherwise it stays a path
// text with "/" separators.
fs::path to_local_path(const std::string& text) {
  if (is_windows_drive_path(text)) {
    for (const fs::path& prefix : find_wine_prefixes()) {
      auto translated = translate_windows_path(prefix, text);
      std::error_code error;
      if (translated && fs::exists(*translated, error)) return *translated;
    }
  }
  return resolve_ignoring_case(fs::path(with_forward_slashes(text)));
}

// A trailing slash would leave filename() empty and make parent_path() drop only the slash. A text
// of slashes alone is kept, so "/" stays the root.
std::string without_trailing_separators(std::string text) {
  const auto last = text.find_last_not_of('/');
  if (last != std::string::npos) text.erase(last + 1);
  return text;
}

// "/" is ruled out because its parent_path() is "/" again. "/Interface" has the parent "/", a bare
// "Interface" has none.
bool has_parent(const fs::path& path) { return path.has_relative_path() && path.has_parent_path(); }

}  // namespace

std::optional<fs::path> normalize_wow_candidate(std::optional<std::string_view> raw) {
  if (!raw || is_blank(*raw)) return std::nullopt;
  const std::string expanded = expand_percent_variables(trim(*raw));
  // The system reads a path only up to a NUL, so such a text would name another folder.
  if (holds_control_character(expanded)) return std::nullopt;
  fs::path path = to_local_path(expanded);

  if (exists_as(path, fs::file_type::regular)) {
    fs::path parent = fs::path(without_trailing_separators(path.string())).parent_path();
    if (parent.empty()) return std::nullopt;
    path = parent;
  }

  std::error_code error;
  // canonical fails for a folder that does not exist; the path then goes on as it was written.
  if (fs::path canonical = fs::canonical(path, error); !error) path = canonical;
  path = fs::path(without_trailing_separators(path.string()));

  const std::string name = path.filename().string();
  if (equals_ignoring_ascii_case(name, "_retail_")) return path;
  if (equals_ignoring_ascii_case(name, "Interface")) {
    if (!has_parent(path)) return std::nullopt;
    return path.parent_path();
  }
  if ((equals_ignoring_ascii_case(name, "AddOns") || equals_ignoring_ascii_case(name, "icons")) && has_parent(path) &&
      equals_ignoring_ascii_case(path.parent_path().filename().string(), "Interface")) {
    const fs::path interface = path.parent_path();
    if (!has_parent(interface)) return std::nullopt;
    return interface.parent_path();
  }
  if (auto retail = find_entry_ignoring_case(path, "_retail_"); retail && exists_as(*retail, fs::file_type::directory))
    return *retail;
  return path;
}

}  // namespace qm::wow_path
