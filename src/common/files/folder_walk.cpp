/*
 * Walks a folder tree with an explicit stack of listings instead of recursion, so depth costs heap
 * memory and not call stack. Each listing is read whole, then handed out item by item through its
 * `next` index; a folder item pushes its own listing on top, which is used up before the parent's
 * continues. Read errors travel in the same lists as entries, so the visitor gets them in walk
 * order.
 */
#include "common/files/folder_walk.hpp"

#include "common/os_error.hpp"
#include "common/text/utf8.hpp"

#include <vector>

namespace qm {
namespace {

namespace fs = std::filesystem;

WalkError walk_error(const fs::path& path, const std::error_code& error) {
  return {path, "IO error for operation on " + utf8_lossy(path.string()) + ": " + os_error_text(error)};
}

EntryKind kind_of(const fs::file_status& status) {
  if (fs::is_symlink(status)) return EntryKind::link;
  if (fs::is_directory(status)) return EntryKind::folder;
  return EntryKind::file;
}

// One folder's listing, read whole so that no folder handle stays open while the walk descends.
struct Listing {
  std::vector<WalkItem> items;
  std::size_t next = 0;
};

Listing list_folder(const fs::path& folder, std::size_t depth) {
  Listing listing;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) {
    listing.items.emplace_back(walk_error(folder, error));
    return listing;
  }
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const fs::file_status status = it->symlink_status(error);
    if (error) {
      listing.items.emplace_back(walk_error(it->path(), error));
      error.clear();
      continue;
    }
    listing.items.emplace_back(WalkEntry{it->path(), depth, kind_of(status)});
  }
  // A failed increment turns the iterator into the end one, so the error is looked at again here;
  // entries already read stay, and the error follows them.
  if (error) listing.items.emplace_back(walk_error(folder, error));
  return listing;
}

}  // namespace

void walk_folder(const fs::path& start, const std::function<bool(const WalkItem&)>& visit) {
  std::error_code error;
  const fs::file_status status = fs::status(start, error);  // follows a starting link
  if (error) {
    visit(walk_error(start, error));
    return;
  }
  const WalkEntry root{start, 0, fs::is_directory(status) ? EntryKind::folder : EntryKind::file};
  if (!visit(root) || root.kind != EntryKind::folder) return;

  std::vector<Listing> stack;
  stack.push_back(list_folder(start, 1));
  while (!stack.empty()) {
    Listing& top = stack.back();
    if (top.next == top.items.size()) {
      stack.pop_back();
      continue;
    }
    // Moved into a local because the `push_back` below may reallocate the stack and leave `top`
    // dangling. The index advances first, so the parent resumes at its next item.
    const WalkItem item = std::move(top.items[top.next++]);
    if (!visit(item)) return;
    if (const auto* entry = std::get_if<WalkEntry>(&item); entry && entry->kind == EntryKind::folder)
      stack.push_back(list_folder(entry->path, entry->depth + 1));
  }
}

}  // namespace qm
