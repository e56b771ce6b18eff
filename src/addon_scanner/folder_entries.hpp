#pragma once
// Folders read straight through their descriptors. The scan runs after every action and opens
// hundreds of folders: each open is relative to its parent instead of walking the whole path,
// and the listing's own entry types spare a look-up per entry where they can.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::addon_scanner {

class OpenFolder {
 public:
  // `parent_fd` may be AT_FDCWD, with `name` a whole path.
  OpenFolder(int parent_fd, const char* name);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  explicit operator bool() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct FolderEntry {
  std::string name;
  unsigned char type;  // as the listing gives it (DT_DIR, DT_REG, DT_LNK, DT_UNKNOWN, ...)
};

// One entry as the listing hands it over: its name ends in a NUL and lasts only for the call.
struct ListedEntry {
  std::string_view name;
  unsigned char type;
};

// Calls `visit` with each entry in listing order, without "." and ".."; an unreadable rest ends
// the listing. Folders of thousands of entries are read without a copy of every name.
void for_each_entry(const OpenFolder& folder, const std::function<void(const ListedEntry&)>& visit);

// The entries in listing order, as for_each_entry gives them.
std::vector<FolderEntry> list_entries(const OpenFolder& folder);

// The entry is a regular file, or a directory, once links are followed.
bool is_regular_file(const OpenFolder& folder, const ListedEntry& entry);
bool is_regular_file(const OpenFolder& folder, const FolderEntry& entry);
bool is_directory(const OpenFolder& folder, const FolderEntry& entry);

}  // namespace qm::addon_scanner
