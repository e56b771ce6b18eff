/*
 * Installs an add-on from the copies shipped with the application, either as the package's own
 * source or in place of a failed download. Both entry points take the folder name from the
 * package's add-on target and look for it under the shipped root. install_with_bundled_fallback
 * checks that there is something to fall back on and then calls install_from_bundled, which tests
 * source and destination and hands one folder change to change_game_folder.
 */
#include "install/shipped_addon_install.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/files/lexical_path.hpp"
#include "common/files/path_helpers.hpp"
#include "common/text/isolated_text.hpp"
#include "common/text/text.hpp"
#include "install/backups/install_backups.hpp"
#include "install/game_folder_destination.hpp"
#include "install/game_folder_links.hpp"
#include "install/transaction/game_folder_change.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// With an empty resource_dir the result is relative, so it depends on the working directory of the
// process.
fs::path shipped_addons_root(const fs::path& resource_dir) {
  return resource_dir.empty() ? fs::path("resources") / "AddOns" : resource_dir / "AddOns";
}

// The folder of the package's first "addon" target: its `addonFolder` as written, else the id
// (a blank `addonFolder` names no folder).
std::optional<std::string> addon_folder_name(const ManagedPackage& package) {
  const auto target = std::find_if(package.install_targets.begin(), package.install_targets.end(),
                                   [](const InstallTarget& t) { return equals_ignoring_ascii_case(t.type, "addon"); });
  // No add-on target means there is no folder to look for; each caller words that failure itself.
  if (target == package.install_targets.end()) return std::nullopt;
  if (target->addon_folder && !is_blank(*target->addon_folder)) return *target->addon_folder;
  return package.id;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

// A plain join: a name with ".." can lead out of the shipped root, which install_from_bundled
// tests before it copies. Code that takes files from this path needs the same test.
fs::path shipped_addons_dir(const fs::path& resource_dir, std::string_view addon_folder) {
  return shipped_addons_root(resource_dir) / with_forward_slashes(addon_folder);
}

OperationResult install_from_bundled(const ManagedPackage& package, const fs::path& retail_folder,
                                     const fs::path& resource_dir) {
  const auto name = addon_folder_name(package);
  if (!name) return operation_failure(isolated(package.name) + " is bundled but has no addon install target.");
  const fs::path shipped_root = shipped_addons_root(resource_dir);
  const fs::path source = shipped_addons_dir(resource_dir, *name);
  const auto failed = [&](const std::string& error) {
    return operation_failure(isolated(package.name) + " install failed: " + error);
  };
  // The root itself is refused as well as what lies outside it. "Foo/.." normalizes to the root,
  // which would make the whole set of shipped add-ons the source of a single one.
  if (!lies_within_lexically(source, shipped_root) ||
      normalize_path_lexically(source) == normalize_path_lexically(shipped_root))
    return failed("addon folder " + *name + " leads outside the bundled add-ons.");
  if (!is_folder(source)) return operation_failure("Bundled addon source was not found: " + path_text(source));

  // Looked up without regard to letter case, so an existing "interface/addons" is used and no
  // second folder is made beside it on a case-sensitive file system.
  const fs::path addons = resolve_ignoring_case(retail_folder, fs::path("Interface") / "AddOns");
  const auto destination = entry_inside(addons, addons / with_forward_slashes(*name));
  // The source test above says nothing about this side: the same name is joined to another folder
  // here, and the way to it on disk has to be checked too.
  if (!destination || !reached_through_game_folders(retail_folder, destination->parent_path()))
    return failed("addon folder " + *name + " leads outside the game folder.");
  // The shipped files laid over the folder there; what only the folder holds stays.
  const GameFolderOperation operation{operation_folder(backup_timestamp(), package.id), std::string(kIndexFileName),
                                      package.id, package.name, OldEntries::back_up};
  const ChangeOutcome changed = change_game_folder(operation, {{*destination, true, {source}, true, false}});
  if (changed.failure) return failed(*changed.failure);
  return {true, isolated(package.name) + " installed from bundled files.", changed.records.size()};
}

OperationResult install_with_bundled_fallback(const ManagedPackage& package, const fs::path& retail_folder,
                                              const fs::path& resource_dir, std::string_view reason) {
  // Copied into a std::string so that it can be joined with + below, which std::string_view does
  // not offer in C++20 and earlier.
  const std::string because(reason);
  const auto name = addon_folder_name(package);
  if (!name)
    return operation_failure(isolated(package.name) + " server download failed (" + because +
                             ") and no bundled fallback is available.");
  const fs::path shipped = shipped_addons_dir(resource_dir, *name);
  // install_from_bundled looks for the folder as well, but its text would not mention the failed
  // download. Checked here, the answer gives both the reason and the place searched.
  if (!is_folder(shipped))
    return operation_failure(isolated(package.name) + " server download failed (" + because +
                             ") and bundled fallback was not found at " + path_text(shipped) + ".");
  OperationResult installed = install_from_bundled(package, retail_folder, resource_dir);
  // A failure of the shipped copy is answered in its own words, without the download's reason.
  if (!installed.success) return installed;
  // Only the text is new, so the user learns that the files did not come from the server. The
  // backup count is that of the install that did the work.
  return {true, isolated(package.name) + " installed from bundled fallback (server unavailable: " + because + ").",
          installed.backup_count};
}

}  // namespace qm::install
