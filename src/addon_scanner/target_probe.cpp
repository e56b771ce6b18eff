#include "addon_scanner/target_probe.hpp"

#include "addon_scanner/folder_entries.hpp"
#include "common/case_insensitive_path.hpp"
#include "common/folder_walk.hpp"
#include "common/game_relative_path.hpp"
#include "common/outside_names.hpp"
#include "common/path_helpers.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"

#include <algorithm>
#include <fcntl.h>

namespace qm::addon_scanner {

namespace fs = std::filesystem;

namespace {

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

void check_expected_files(TargetProbe& probe, const fs::path& folder, const std::vector<std::string>& files) {
  probe.expectedCount = files.size();
  for (const std::string& file : files) {
    if (auto refusal = outside_path_refusal(file)) {
      probe.refusal = std::move(*refusal);
      probe.foundCount = 0;
      probe.missingFiles.clear();
      return;
    }
    // A file spelled as on disk needs one look-up; only a miss is matched ignoring case.
    if (type_of(folder / with_forward_slashes(file)) == fs::file_type::regular) continue;
    if (type_of(resolve_game_relative_path(folder, file).path) != fs::file_type::regular)
      probe.missingFiles.push_back(file);
  }
  probe.foundCount = files.size() - probe.missingFiles.size();
}

void count_contents(TargetProbe& probe, const GameFolderView& game_folder, const fs::path& target) {
  switch (type_of(target)) {
    case fs::file_type::regular:
      probe.expectedCount = 1;
      probe.foundCount = 1;
      break;
    case fs::file_type::directory:
      probe.foundCount = game_folder.files_below(target);
      break;
    default:
      break;
  }
}

// "*" counts every file; "*{suffix}" the files whose name ends in the suffix, letter case kept;
// any other pattern counts nothing.
std::uint64_t count_matching_icons(const std::vector<std::string>& names, std::string_view pattern) {
  if (pattern == "*") return names.size();
  if (!pattern.starts_with('*')) return 0;
  const std::string_view suffix = pattern.substr(1);
  return static_cast<std::uint64_t>(
      std::count_if(names.begin(), names.end(), [suffix](const std::string& name) { return name.ends_with(suffix); }));
}

void probe_icons(TargetProbe& probe, const GameFolderView& game_folder, const InstallTarget& target) {
  probe.label = "Interface/ICONS";
  if (!target.expected_files.empty()) return check_expected_files(probe, game_folder.icons(), target.expected_files);
  probe.foundCount = count_matching_icons(game_folder.icon_file_names(), target.include_pattern.value_or("*"));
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

const std::vector<std::string>& GameFolderView::icon_file_names() const {
  if (icon_file_names_) return *icon_file_names_;
  icon_file_names_.emplace();
  const OpenFolder folder(AT_FDCWD, icons_.c_str());
  if (!folder) return *icon_file_names_;
  for (const FolderEntry& entry : list_entries(folder))
    if (is_regular_file(folder, entry)) icon_file_names_->push_back(utf8_lossy(entry.name));
  return *icon_file_names_;
}

std::uint64_t GameFolderView::files_below(const fs::path& folder) const {
  auto [entry, inserted] = files_below_.try_emplace(folder, 0);
  if (inserted) entry->second = count_files_below(folder);
  return entry->second;
}

TargetProbe probe_addon_target(const GameFolderView& game_folder, const InstallTarget& target) {
  TargetProbe probe;
  if (equals_ignoring_ascii_case(target.type, "icons")) {
    probe_icons(probe, game_folder, target);
    return probe;
  }
  GameRelativePath folder;
  if (!equals_ignoring_ascii_case(target.type, "addon")) {
    probe.label = target.path;
    folder = resolve_game_relative_path(game_folder.retail(),
                                        trim_path_separators(target.path, SeparatorEnds::leading));
  } else if (equals_ignoring_ascii_case(trim_path_separators(with_forward_slashes(target.path)), "Interface/AddOns")) {
    probe.label = "Interface/AddOns";
    folder.path = game_folder.addons();
  } else {
    const std::string_view name = addon_target_folder_name(target);
    probe.label = "Interface/AddOns/" + with_forward_slashes(name);
    folder = resolve_game_relative_path(game_folder.addons(), name);
  }
  if (folder.refused()) {
    probe.refusal = std::move(folder.refusal);
    return probe;
  }
  if (!target.expected_files.empty()) check_expected_files(probe, folder.path, target.expected_files);
  else count_contents(probe, game_folder, folder.path);
  return probe;
}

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
