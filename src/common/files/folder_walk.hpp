#pragma once
// The one folder walk of the app. It reports the starting folder first (depth 0), then goes depth
// first, a folder before its contents, each folder's entries in the order the file system lists
// them, with no depth limit. A starting folder given as a symbolic link is followed; links below
// it are reported as links and never entered, so a link loop cannot trap the walk. What cannot be
// read (a missing start, a folder that cannot be opened) is reported as a walk error in its place
// and the walk goes on.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

namespace qm {

// A folder is a directory that is not a link; a link is any symbolic link; a file is the rest.
enum class EntryKind { folder, file, link };

struct WalkEntry {
  std::filesystem::path path;
  std::size_t depth = 0;
  EntryKind kind = EntryKind::file;
};

struct WalkError {
  std::filesystem::path path;
  // "IO error for operation on {path}: {system text}"
  std::string message;
};

using WalkItem = std::variant<WalkEntry, WalkError>;

// Calls `visit` for each item in walk order until it answers false.
void walk_folder(const std::filesystem::path& start, const std::function<bool(const WalkItem&)>& visit);

}  // namespace qm
