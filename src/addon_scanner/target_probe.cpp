/*
 * Looks up what one install target has on disk and reports it as a TargetProbe. The target's type
 * decides the base folder and the relative path; a path leading outside is refused, otherwise the
 * expected files are looked up singly or, without such a list, files are counted. GameFolderView
 * fills its icon list and folder counts on first use and keeps them without a lock, so a view
 * shows the disk as first seen and must not be shared by threads unguarded.
 */
#include "addon_scanner/target_probe.hpp"

#include "addon_scanner/folder_entries.hpp"
#include "common/files/case_insensitive_path.hpp"
#include "common/files/folder_walk.hpp"
#include "common/files/game_relative_path.hpp"
#include "common/files/path_helpers.hpp"
#include "common/outside_names.hpp"
#include "common/text/text.hpp"
#include "common/text/utf8.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace qm::addon_scanner {

namespace fs = std::filesystem;

namespace {

// The error_code overload keeps a failed look from throwing; the result is then neither regular
// nor directory, so callers treat the path as absent.
fs::file_type type_of(const fs::path& path) {
  std::error_code error;
  return fs::status(path, error).type();
}

std::uint64_t count_files_below(const fs::path& folder) {
  std::uint64_t count = 0;
  walk_folder(folder, [&count](const WalkItem& item) {
    if (const auto* entry = std::get_if<WalkEntry>(&item); entry && entry->kind == EntryKind::file) ++count;
    return true;
  });
  return count;
}

// stat follows links, as type_of does, so a link to a regular file counts as found.
bool is_regular_file_at(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The files are looked for under `relative` (already checked) in `base`. A file spelled as on disk
// needs one look-up; only a miss has the folder and then the file matched ignoring case.
void check_expected_files(TargetProbe& probe, const fs::path& base, std::string_view relative,
                          const std::vector<std::string>& files) {
  probe.expectedCount = files.size();
  std::string spelled = base.native();
  if (!relative.empty()) spelled += '/' + with_forward_slashes(relative);
  std::optional<fs::path> folder;
  for (const std::string& file : files) {
    // Checked before the disk is touched for this file; a refusal midway also drops the misses
    // gathered so far, so a refused target reports no partial count.
    if (auto refusal = outside_path_refusal(file)) {
      probe.refusal = std::move(*refusal);
      probe.foundCount = 0;
      probe.missingFiles.clear();
      return;
    }
    if (is_regular_file_at(spelled + '/' + with_forward_slashes(file))) continue;
    if (!folder) folder = resolve_game_relative_path(base, relative).path;
    if (type_of(resolve_game_relative_path(*folder, file).path) != fs::file_type::regular)
      probe.missingFiles.push_back(file);
  }
  // A name listed twice counts twice on both sides: five entries with two missing give 3.
  probe.foundCount = files.size() - probe.missingFiles.size();
}

// A target that is itself a file counts as one of one. For a folder expectedCount stays absent, so
// passes() asks for at least one file: an empty folder fails, as does a missing target with its
// count of 0.
void count_contents(TargetProbe& probe, const GameFolderView& game_folder, const fs::path& target) {
  const GameFolderView::Contents& contents = game_folder.contents_of(target);
  switch (contents.type) {
    case fs::file_type::regular:
      probe.expectedCount = 1;
      probe.foundCount = 1;
      break;
    case fs::file_type::directory:
      probe.foundCount = contents.files;
      break;
    default:
      break;
  }
}

void probe_icons(TargetProbe& probe, const GameFolderView& game_folder, const InstallTarget& target) {
  probe.label = "Interface/ICONS";
  if (!target.expected_files.empty())
    return check_expected_files(probe, game_folder.icons(), {}, target.expected_files);
  probe.foundCount = game_folder.icon_files_matching(target.include_pattern.value_or("*"));
}

}  // namespace

bool TargetProbe::passes() const {
  if (!refusal.empty()) return false;
  return expectedCount ? foundCount >= *expectedCount : foundCount > 0;
}

GameFolderView::GameFolderView(const fs::path& retail_folder)
    : retail_(retail_folder),
      addons_(resolve_ignoring_case(retail_folder, fs::path("Interface") / "AddOns")),
      icons_(resolve_ignoring_case(retail_folder, fs::path("Interface") / "ICONS")) {}

const GameFolderView::NameList& GameFolderView::icon_names() const {
  if (icon_names_) return *icon_names_;
  // Filled before the folder is opened, so a folder that cannot be opened is remembered as an
  // empty list and not tried again.
  icon_names_.emplace();
  const OpenFolder folder(AT_FDCWD, icons_.c_str());
  if (!folder) return *icon_names_;
  NameList& names = *icon_names_;
  for_each_entry(folder, [&](const ListedEntry& entry) {
    if (!is_regular_file(folder, entry)) return;
    if (is_valid_utf8(entry.name)) names.text += entry.name;
    else names.text += utf8_lossy(entry.name);
    // Names a.blp and bc.tga give the text "a.blpbc.tga" with ends 5 and 11; each name starts
    // where the one before it ends.
    names.ends.push_back(names.text.size());
  });
  return names;
}

std::uint64_t GameFolderView::icon_files_matching(std::string_view pattern) const {
  const NameList& names = icon_names();
  if (pattern == "*") return names.ends.size();
  // Only the first star is a wildcard: "*.blp" looks for the suffix ".blp", while "*a*" looks for
  // names ending in "a*".
  if (!pattern.starts_with('*')) return 0;
  const std::string_view suffix = pattern.substr(1);
  const std::string_view text = names.text;
  std::uint64_t count = 0;
  std::size_t start = 0;
  for (const std::size_t end : names.ends) {
    count += text.substr(start, end - start).ends_with(suffix);
    start = end;
  }
  return count;
}

const GameFolderView::Contents& GameFolderView::contents_of(const fs::path& folder) const {
  // A new key starts as not_found with 0 files and is then filled in; std::map keeps the returned
  // reference valid when later folders are added.
  auto [entry, inserted] = contents_.try_emplace(folder);
  if (inserted) {
    entry->second.type = type_of(folder);
    if (entry->second.type == fs::file_type::directory) entry->second.files = count_files_below(folder);
  }
  return entry->second;
}

TargetProbe probe_addon_target(const GameFolderView& game_folder, const InstallTarget& target) {
  TargetProbe probe;
  if (equals_ignoring_ascii_case(target.type, "icons")) {
    probe_icons(probe, game_folder, target);
    return probe;
  }
  // The folder is `relative` under `base`.
  const fs::path* base = &game_folder.addons();
  std::string_view relative;
  if (!equals_ignoring_ascii_case(target.type, "addon")) {
    probe.label = target.path;
    base = &game_folder.retail();
    relative = trim_path_separators(target.path, SeparatorEnds::leading);
  } else if (equals_ignoring_ascii_case(trim_path_separators(with_forward_slashes(target.path)), "Interface/AddOns")) {
    probe.label = "Interface/AddOns";
  } else {
    relative = addon_target_folder_name(target);
    probe.label = "Interface/AddOns/" + with_forward_slashes(relative);
  }
  if (auto refusal = outside_path_refusal(relative)) {
    probe.refusal = std::move(*refusal);
    return probe;
  }
  if (!target.expected_files.empty()) check_expected_files(probe, *base, relative, target.expected_files);
  else count_contents(probe, game_folder, resolve_game_relative_path(*base, relative).path);
  return probe;
}

// Surrounding white space goes first, then separators, so " /Foo/ " gives "Foo". The result points
// into the target and must not outlive it.
std::string_view addon_target_folder_name(const InstallTarget& target) {
  const bool named = target.addon_folder && !is_blank(*target.addon_folder);
  return trim_path_separators(trim(named ? std::string_view(*target.addon_folder) : target.path));
}

std::vector<std::string> join_entry_labels(const std::vector<const TargetProbe*>& failing) {
  std::vector<std::string> texts;
  texts.reserve(failing.size());
  for (const TargetProbe* probe : failing) {
    if (!probe->missingFiles.empty()) texts.push_back(join(probe->missingFiles, ", "));
    else texts.push_back(probe->label);
  }
  return texts;
}

}  // namespace qm::addon_scanner
