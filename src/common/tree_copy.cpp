/*
 * Copies a folder tree by walking the source and repeating each entry under the destination,
 * overwriting files already there. An empty MaybeFailure means success; the first failure stops
 * the walk and is returned, and what was copied until then stays in place.
 */
#include "common/tree_copy.hpp"

#include "common/folder_walk.hpp"
#include "common/os_error.hpp"

namespace qm {
namespace {

namespace fs = std::filesystem;

MaybeFailure copy_link(const fs::path& link, const fs::path& target) {
  std::error_code error, ignored;
  // The status follows the link, so a link to a regular file becomes a copy of its content; links
  // to folders and dangling ones are recreated with the same target path.
  if (fs::is_regular_file(fs::status(link, ignored))) {
    fs::copy_file(link, target, fs::copy_options::overwrite_existing, error);
    return error ? std::optional(os_error_text(error)) : std::nullopt;
  }
  const fs::path points_to = fs::read_symlink(link, error);
  if (error) return os_error_text(error);
  const fs::file_status existing = fs::symlink_status(target, ignored);
  // A symlink cannot be created over an existing name, so an old file or link goes first; a folder
  // is left alone, and the creation below then reports the error.
  if (fs::exists(existing) && !fs::is_directory(existing)) fs::remove(target, error);
  if (error) return os_error_text(error);
  fs::create_symlink(points_to, target, error);
  return error ? std::optional(os_error_text(error)) : std::nullopt;
}

MaybeFailure copy_entry(const WalkEntry& entry, const fs::path& target) {
  std::error_code error;
  if (entry.kind == EntryKind::folder) {
    fs::create_directories(target, error);
    return error ? std::optional(os_error_text(error)) : std::nullopt;
  }
  fs::create_directories(target.parent_path(), error);
  if (error) return os_error_text(error);
  if (entry.kind == EntryKind::link) return copy_link(entry.path, target);
  fs::copy_file(entry.path, target, fs::copy_options::overwrite_existing, error);
  return error ? std::optional(os_error_text(error)) : std::nullopt;
}

}  // namespace

MaybeFailure copy_dir_recursive(const fs::path& source, const fs::path& destination) {
  std::error_code error;
  fs::create_directories(destination, error);
  if (error) return os_error_text(error);

  MaybeFailure failure;
  walk_folder(source, [&](const WalkItem& item) {
    if (const auto* walk_error = std::get_if<WalkError>(&item)) {
      failure = walk_error->message;
      return false;
    }
    const auto& entry = std::get<WalkEntry>(item);
    // Depth 0 maps to the destination itself, as its relative path would be "."; with source
    // "src", "src/a/b" lands at "a/b" under the destination.
    const fs::path target = entry.depth == 0 ? destination : destination / entry.path.lexically_relative(source);
    failure = copy_entry(entry, target);
    return !failure;
  });
  return failure;
}

}  // namespace qm
