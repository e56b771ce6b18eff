/*
 * Maps entry names to paths below a root, carrying what it learned from one name to the next in
 * known_. place first reduces a name to its components, then walks them from the root down,
 * registering each prefix under its lower-cased form and checking it against earlier entries.
 * Results depend on the order of calls, because the first spelling of a prefix wins.
 */
#include "install/archive/archive_entry_places.hpp"

#include "common/files/path_helpers.hpp"
#include "common/outside_names.hpp"
#include "common/text/text.hpp"

#include <vector>

namespace qm::install {
namespace {

bool has_drive_prefix(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

Failure refused(std::string_view name, std::string_view problem) {
  return Failure{outside_text_refusal("zip entry", name, problem)};
}

}  // namespace

Result<ArchiveEntryPlace> ArchiveEntryPlaces::place(std::string_view name) {
  // Archives made on Windows use "\" as a separator; a name that starts with one or with a
  // drive is absolute.
  const std::string relative = with_forward_slashes(name);
  const auto escapes = [&] { return Failure{"Zip entry escapes extraction root: " + shown_outside_text(name)}; };
  if (relative.starts_with('/') || has_drive_prefix(relative)) return escapes();

  // The components are views into relative, which has to outlive them.
  std::vector<std::string_view> components;
  for (const std::string_view piece : split(relative, '/')) {
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      // "a/../b" comes down to b, while "a/../../b" has nothing left to pop at its second ".." and
      // is refused.
      if (components.empty()) return escapes();
      components.pop_back();
      continue;
    }
    if (auto problem = outside_name_problem(piece)) return refused(name, *problem);
    components.push_back(piece);
  }
  const bool folder = relative.ends_with('/');
  // "./" gets here as the root folder itself, whereas "a/.." has no trailing separator and is
  // refused.
  if (components.empty()) {
    if (folder) return ArchiveEntryPlace{root_, true};
    return refused(name, "it names no file");
  }

  std::string key;
  std::string spelled;
  std::string named;
  for (std::size_t index = 0; index < components.size(); ++index) {
    // Only the last component of a name without a trailing separator is a file; those before it
    // are folders.
    const bool file = !folder && index + 1 == components.size();
    if (!key.empty()) key += '/';
    key += ascii_lower(components[index]);
    if (!named.empty()) named += '/';
    named += components[index];
    // Built on the parent's first spelling: after "Foo/a.txt", the entry "foo/b.txt" finds Foo
    // under the key foo and lands at "Foo/b.txt".
    std::string candidate =
        spelled.empty() ? std::string(components[index]) : spelled + "/" + std::string(components[index]);
    const auto [known, added] = known_.try_emplace(key, Known{std::move(candidate), named, file});
    if (!added && known->second.file != file)
      return refused(name, "another entry of the archive uses \"" + shown_outside_text(known->second.spelled) +
                               (known->second.file ? "\" as a file" : "\" as a folder"));
    // Folders of one name in any case are one folder, as the game sees them; two files would be
    // one file, and one of them lost.
    if (!added && file && known->second.named != named)
      return refused(name, "another entry of the archive is named \"" + shown_outside_text(known->second.named) +
                               "\", which differs from it only in letter case");
    spelled = known->second.spelled;
  }
  return ArchiveEntryPlace{root_ / spelled, folder};
}

}  // namespace qm::install
