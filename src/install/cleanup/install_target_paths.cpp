/*
 * Turns one install target into the list of paths it occupies below the retail folder.
 * install_target_paths first refuses the whole target if one of its path texts leads outside, then
 * branches on the type; for add-ons the folder names are gathered and checked before they become
 * paths. An empty list means that nothing may be removed, and the precise flag travels with the
 * list so that a caller can tell a complete one from a partial one.
 */
#include "install/cleanup/install_target_paths.hpp"

#include "common/files/path_helpers.hpp"
#include "common/outside_names.hpp"
#include "common/text/text.hpp"
#include "common/text/text_lists.hpp"
#include "install/cleanup/expected_file_folders.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// `addonFolder`, else the one folder that `path` names, else the fallback name.
std::optional<std::string> primary_addon_folder(const InstallTarget& target, std::string_view fallback_name) {
  if (target.addon_folder && !is_blank(*target.addon_folder)) return std::string(trim(*target.addon_folder));
  const std::vector<std::string> segments = split_path_segments(with_forward_slashes(target.path), '/');
  if (segments.size() == 1) return segments.front();
  // "Interface/AddOns" is the parent shared by all add-ons, so its last segment must not be taken
  // for an add-on's name. "Interface/AddOns/Foo" gives "Foo", while the bare parent falls through
  // to the fallback name.
  const bool only_addons_folder = segments.size() == 2 && equals_ignoring_ascii_case(segments[0], "Interface") &&
                                  equals_ignoring_ascii_case(segments[1], "AddOns");
  if (!segments.empty() && !only_addons_folder) return segments.back();
  if (!is_blank(fallback_name)) return std::string(trim(fallback_name));
  return std::nullopt;
}

void append_unless_listed(std::vector<std::string>& names, std::string name) {
  const bool listed = std::any_of(names.begin(), names.end(),
                                  [&](const std::string& known) { return equals_ignoring_ascii_case(known, name); });
  if (!listed) names.push_back(std::move(name));
}

CandidatePaths addon_target_paths(const InstallTarget& target, const fs::path& retail_folder,
                                  std::string_view fallback_name) {
  std::vector<std::string> names;
  bool named_by_files = false;
  if (target.multi_folder) {
    for (auto& name : multi_folder_addon_names(target.expected_files)) append_unless_listed(names, std::move(name));
    // Read before the primary folder is added: a multi-folder target that only the primary names
    // still gets a path, but not a precise one.
    named_by_files = !names.empty();
  }
  if (auto primary = primary_addon_folder(target, fallback_name)) append_unless_listed(names, std::move(*primary));
  const auto plain = [](const std::string& name) { return !outside_name_problem(name); };
  // One name that is not plain drops the whole list, since the remaining names alone would pass
  // for everything the target placed.
  if (!std::all_of(names.begin(), names.end(), plain)) return {};
  // Must be worked out before the next line moves the names away.
  const bool precise = !names.empty() && (!target.multi_folder || named_by_files);
  return {addon_folder_paths(std::move(names), retail_folder), precise};
}

// Every path text of the target stays below its folder; icons can so only ever name files in
// Interface/ICONS.
bool paths_stay_inside(const InstallTarget& target) {
  if (outside_path_problem(trim(target.path))) return false;
  return std::none_of(target.expected_files.begin(), target.expected_files.end(),
                      [](const std::string& file) { return outside_path_problem(file).has_value(); });
}

}  // namespace

CandidatePaths install_target_paths(const InstallTarget& target, const fs::path& retail_folder,
                                    std::string_view fallback_name) {
  // Metadata that would reach outside names nothing that may be removed.
  if (!paths_stay_inside(target)) return {};
  if (equals_ignoring_ascii_case(target.type, "icons")) {
    if (target.expected_files.empty()) return {};
    return {icon_file_paths(target.expected_files, retail_folder), true};
  }
  if (equals_ignoring_ascii_case(target.type, "addon")) return addon_target_paths(target, retail_folder, fallback_name);
  const fs::path target_folder = join_relative_path(retail_folder, target.path);
  // Listed files win over the folder: with both given, only the files are candidates, so other
  // content of the folder stays out of the list.
  if (!target.expected_files.empty()) return {expected_file_paths(target.expected_files, target_folder), true};
  // With a blank path the candidate would be built from the retail folder alone, so such a target
  // gives nothing.
  if (!is_blank(target.path)) return {{target_folder}, true};
  return {};
}

}  // namespace qm::install
