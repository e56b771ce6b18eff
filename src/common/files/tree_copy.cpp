/*
 * Copies a tree by walking the source and mapping each entry onto the destination. Walk errors and
 * failed copies both land in the captured `failure`; the callback then returns false to end the
 * walk, so a later entry cannot overwrite it.
 */
#include "common/files/tree_copy.hpp"

#include "common/files/file_copy.hpp"
#include "common/files/folder_walk.hpp"
#include "common/os_error.hpp"

namespace qm {
namespace {

namespace fs = std::filesystem;

MaybeFailure copy_entry(const WalkEntry& entry, const fs::path& target) {
  std::error_code error;
  if (entry.kind == EntryKind::folder) {
    fs::create_directories(target, error);
    if (error) return Failure{os_error_text(error)};
    return std::nullopt;
  }
  // Creating the parent here means a file or link does not depend on its folder having been copied
  // first.
  fs::create_directories(target.parent_path(), error);
  if (error) return Failure{os_error_text(error)};
  if (entry.kind == EntryKind::link) return copy_link(entry.path, target, ExistingEntry::replace);
  return copy_file_whole(entry.path, target, ExistingEntry::replace);
}

}  // namespace

MaybeFailure copy_dir_recursive(const fs::path& source, const fs::path& destination) {
  std::error_code error;
  fs::create_directories(destination, error);
  if (error) return Failure{os_error_text(error)};

  MaybeFailure failure;
  walk_folder(source, [&](const WalkItem& item) {
    if (const auto* walk_error = std::get_if<WalkError>(&item)) {
      failure = Failure{walk_error->message};
      return false;
    }
    const auto& entry = std::get<WalkEntry>(item);
    // With source /a, the entry /a/b/c goes to b/c under the destination; the root, at depth 0, is
    // the destination itself.
    const fs::path target = entry.depth == 0 ? destination : destination / entry.path.lexically_relative(source);
    failure = copy_entry(entry, target);
    return !failure;
  });
  return failure;
}

}  // namespace qm
