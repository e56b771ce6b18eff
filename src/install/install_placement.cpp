/*
 * Turns an extracted archive and a package's install targets into a list of entry changes.
 * plan_install_targets sends each target by its type to place_files, place_icons or one of the two
 * add-on routes. These find their sources in the extraction folder, work out destinations in the
 * game folder and append to one shared list through add_entry_change. mark_spare_sources compares
 * the entries of that list with each other, so it has to run after the last target.
 */
#include "install/install_placement.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/files/folder_walk.hpp"
#include "common/files/lexical_path.hpp"
#include "common/files/path_helpers.hpp"
#include "common/files/walk_filters.hpp"
#include "common/text/isolated_text.hpp"
#include "common/text/text.hpp"
#include "install/game_folder_destination.hpp"
#include "install/game_folder_links.hpp"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// Holds references only, so it must not outlive the plan_install_targets call that builds it.
// `changes` can be appended to through a const Placement, because const does not reach through a
// reference member.
struct Placement {
  const ManagedPackage& package;
  const fs::path& retail_folder;
  const fs::path& extraction_folder;
  std::vector<EntryChange>& changes;

  std::string outside_game_folder(std::string_view what) const {
    return isolated(package.name) + ": install target " + std::string(what) + " leads outside the game folder.";
  }
};

// Each file lands directly in `folder` under its own name.
void place_files_into(const Placement& placement, const std::vector<fs::path>& files, const fs::path& folder) {
  for (const fs::path& file : files) {
    // Subfolders of the archive are dropped here: a/x.blp and b/x.blp both get the destination
    // x.blp.
    const fs::path name = file.filename();
    // An entry already there in other letter case is reused. With "Foo.tga" on disk and "foo.tga"
    // in the archive the change aims at "Foo.tga", so a case-sensitive file system does not end up
    // with both.
    const fs::path destination = find_entry_ignoring_case(folder, name.string()).value_or(folder / name);
    add_entry_change(placement.changes, {destination, false, {file}, false, false});
  }
}

// A target without a pattern takes "*". Matching no file is a failure, not an empty success, so a
// pattern that no longer fits the archive is noticed.
MaybeFailure place_files(const Placement& placement, const InstallTarget& target) {
  const std::string pattern = target.include_pattern.value_or("*");
  const std::vector<fs::path> files = collect_icon_files(placement.extraction_folder, pattern);
  if (files.empty())
    return Failure{isolated(placement.package.name) + ": no files matched install target " + target.path + "."};
  const auto folder =
      destination_inside(placement.retail_folder, join_relative_path(placement.retail_folder, target.path));
  // Two tests: the joined path must come out inside the game folder, and the way to it must pass
  // reached_through_game_folders. Either one failing gives the same answer.
  if (!folder || !reached_through_game_folders(placement.retail_folder, *folder))
    return Failure{placement.outside_game_folder(target.path)};
  place_files_into(placement, files, *folder);
  return std::nullopt;
}

// The destination is fixed, so the target's own path plays no part here; only the pattern is read
// from the target.
MaybeFailure place_icons(const Placement& placement, const InstallTarget& target) {
  const fs::path folder = resolve_ignoring_case(placement.retail_folder, fs::path("Interface") / "ICONS");
  const std::string pattern = target.include_pattern.value_or("*");
  const std::vector<fs::path> files = collect_icon_files(placement.extraction_folder, pattern);
  if (files.empty())
    return Failure{isolated(placement.package.name) + ": no files matched icon install pattern " + pattern + "."};
  place_files_into(placement, files, folder);
  return std::nullopt;
}

fs::path addons_folder(const fs::path& retail_folder) {
  return resolve_ignoring_case(retail_folder, fs::path("Interface") / "AddOns");
}

// Interface/AddOns/{name} becomes `source` merged onto the folder there.
MaybeFailure install_addon_folder(const Placement& placement, const fs::path& source, const fs::path& name) {
  const fs::path addons = addons_folder(placement.retail_folder);
  const auto destination = entry_inside(addons, addons / name);
  if (!destination || !reached_through_game_folders(placement.retail_folder, destination->parent_path()))
    return Failure{placement.outside_game_folder(path_text(name))};
  add_entry_change(placement.changes, {*destination, true, {source}, true, false});
  return std::nullopt;
}

// Depth in path elements: "x/Foo" gives 2 and "x/Foo/Libs/Bar" gives 4. The folders compared share
// the extraction folder as their start, so only the difference matters.
std::size_t component_count(const fs::path& path) {
  return static_cast<std::size_t>(std::distance(path.begin(), path.end()));
}

bool lies_inside_any(const fs::path& folder, const std::vector<fs::path>& kept) {
  return std::any_of(kept.begin(), kept.end(),
                     [&](const fs::path& outer) { return lies_within_lexically(folder, outer); });
}

// Plans one change for each outermost add-on folder of the archive, each under its own folder
// name. The target itself is not passed in, so its path and add-on folder have no say on this
// route.
MaybeFailure place_addon_folders(const Placement& placement) {
  std::vector<fs::path> folders = find_toc_addon_folders(placement.extraction_folder);
  // Outer folders must come first, since the loop below compares a folder only with those already
  // kept. Foo at depth 2 is kept before Foo/Libs/Bar at depth 4, which is then dropped; the other
  // way round both would be kept. The stable sort leaves folders of equal depth in the order they
  // were found.
  std::stable_sort(folders.begin(), folders.end(),
                   [](const fs::path& a, const fs::path& b) { return component_count(a) < component_count(b); });
  // A library with its own TOC inside an add-on goes along with that add-on, never on its own.
  std::vector<fs::path> kept;
  for (auto& folder : folders)
    if (!lies_inside_any(folder, kept)) kept.push_back(std::move(folder));
  // Empty only when no TOC folder was found, because the first folder in line has nothing to lie
  // inside and is kept.
  if (kept.empty())
    return Failure{isolated(placement.package.name) +
                   ": archive marked multiFolder but contained no top-level <dir>/<dir>.toc folders."};
  for (const fs::path& folder : kept) {
    const std::string name = path_text(folder.filename());
    if (name.empty()) return Failure{isolated(placement.package.name) + ": addon directory has no name."};
    QM_TRY(install_addon_folder(placement, folder, name));
  }
  return std::nullopt;
}

// The first folder named `addon_folder` (ASCII case ignored) that holds "{addon_folder}.toc".
std::optional<fs::path> find_named_addon_folder(const fs::path& extraction_folder, const std::string& addon_folder) {
  std::optional<fs::path> found;
  // The callback answers true to go on and false once a folder is found. A folder of the right
  // name without its TOC does not end the search: an outer Foo without Foo.toc is passed over, and
  // a Foo inside it that has one is taken.
  walk_folder(extraction_folder, [&](const WalkItem& item) {
    const auto* entry = std::get_if<WalkEntry>(&item);
    if (!entry || entry->kind != EntryKind::folder) return true;
    if (!equals_ignoring_ascii_case(entry->path.filename().string(), addon_folder)) return true;
    const auto toc = find_entry_ignoring_case(entry->path, addon_folder + ".toc");
    // With an error code, a TOC entry that cannot be examined counts as none instead of throwing.
    std::error_code error;
    if (toc && fs::is_regular_file(*toc, error)) found = entry->path;
    return !found;
  });
  return found;
}

// Tries three ways, from the most exact to the loosest: the target's path inside the archive, the
// named add-on folder, then the shallowest folder with a TOC. A way that finds nothing is no
// error; the next one is tried.
std::optional<fs::path> find_single_addon_source(const Placement& placement, const InstallTarget& target) {
  if (!is_blank(target.path)) {
    const fs::path candidate = placement.extraction_folder / with_forward_slashes(target.path);
    std::error_code error;
    // Joining an absolute path replaces the extraction folder, and ".." can climb out of it, so
    // the joined path is tested before it is used as a source.
    if (lies_within_lexically(candidate, placement.extraction_folder) && fs::is_directory(candidate, error))
      return candidate;
  }
  if (target.addon_folder && !is_blank(*target.addon_folder))
    if (auto found = find_named_addon_folder(placement.extraction_folder, *target.addon_folder)) return found;
  return shallowest_toc_folder(placement.extraction_folder);
}

// The source and the installed name are settled separately. A zip whose top folder is "Foo-main"
// can still land in Interface/AddOns/Foo when addon_folder is "Foo". Without addon_folder the
// source's own folder name is used, and the package id if that is empty.
MaybeFailure place_single_addon(const Placement& placement, const InstallTarget& target) {
  const auto source = find_single_addon_source(placement, target);
  if (!source)
    return Failure{isolated(placement.package.name) + ": could not find an addon folder in the downloaded zip."};
  std::string name;
  if (target.addon_folder && !is_blank(*target.addon_folder)) {
    name = *target.addon_folder;
  } else {
    name = path_text(normalize_path_lexically(*source).filename());
    if (name.empty()) name = placement.package.id;
  }
  return install_addon_folder(placement, *source, with_forward_slashes(name));
}

// A source is spare when no other change takes the same path, something inside it or a folder
// around it. If one target plans the folder extracted/Foo and another the file
// extracted/Foo/a.blp, the file lies inside the folder, so the folder is not spare. Changes for
// single files, or with several sources, keep the mark they have.
void mark_spare_sources(std::vector<EntryChange>& changes) {
  for (EntryChange& change : changes) {
    if (!change.folder || change.sources.size() != 1) continue;
    const fs::path& source = change.sources.front();
    const bool shared = std::any_of(changes.begin(), changes.end(), [&](const EntryChange& other) {
      return std::any_of(other.sources.begin(), other.sources.end(), [&](const fs::path& used) {
        return &other != &change && (lies_within_lexically(used, source) || lies_within_lexically(source, used));
      });
    });
    change.source_is_spare = !shared;
  }
}

}  // namespace

// On failure `changes` still holds what earlier targets added, so a caller must drop the list then
// and apply none of it.
MaybeFailure plan_install_targets(const ManagedPackage& package, const fs::path& retail_folder,
                                  const fs::path& extraction_folder, std::vector<EntryChange>& changes) {
  const Placement placement{package, retail_folder, extraction_folder, changes};
  for (const InstallTarget& target : package.install_targets) {
    // Stays empty for a type that matches no branch, which is how such a target is passed over.
    MaybeFailure failure;
    if (equals_ignoring_ascii_case(target.type, "file") || equals_ignoring_ascii_case(target.type, "config")) {
      failure = place_files(placement, target);
    } else if (equals_ignoring_ascii_case(target.type, "icons") || equals_ignoring_ascii_case(target.type, "asset")) {
      failure = place_icons(placement, target);
    } else if (equals_ignoring_ascii_case(target.type, "addon")) {
      failure = target.multi_folder ? place_addon_folders(placement) : place_single_addon(placement, target);
    }
    if (failure) return failure;
  }
  mark_spare_sources(changes);
  return std::nullopt;
}

}  // namespace qm::install
