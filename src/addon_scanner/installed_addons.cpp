#include "addon_scanner/installed_addons.hpp"

#include "addon_scanner/toc_header.hpp"
#include "common/case_insensitive_path.hpp"
#include "common/path_helpers.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"
#include "wow_path/file_bytes.hpp"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qm::addon_scanner {

namespace fs = std::filesystem;

namespace {

// Folders are read through their descriptors: the scan runs after every action and opens
// hundreds of folders, so each open is relative to its parent instead of walking the whole path,
// and the entries are read straight from the descriptor.
class Folder {
public:
  Folder(int parent_fd, const char* name) : fd_(::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  explicit operator bool() const { return fd_ >= 0; }
  int fd() const { return fd_; }

private:
  int fd_;
};

struct FolderEntry {
  std::string name;
  unsigned char type;
};

std::vector<FolderEntry> list_entries(const Folder& folder) {
  std::vector<FolderEntry> entries;
  alignas(dirent64) char buffer[32768];
  for (;;) {
    const long size = ::syscall(SYS_getdents64, folder.fd(), buffer, sizeof buffer);
    if (size <= 0) break;  // the end, or an entry that cannot be read: what was read stays
    for (long offset = 0; offset < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
      offset += entry->d_reclen;
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") entries.push_back({std::string(name), entry->d_type});
    }
  }
  return entries;
}

// The entry's kind with links followed; the listing's own type spares a look-up where it can.
bool entry_has_mode(int folder_fd, const FolderEntry& entry, unsigned char listed_type, mode_t mode) {
  if (entry.type == listed_type) return true;
  if (entry.type != DT_LNK && entry.type != DT_UNKNOWN) return false;
  struct stat info;
  return ::fstatat(folder_fd, entry.name.c_str(), &info, 0) == 0 && (info.st_mode & S_IFMT) == mode;
}

bool is_file(int folder_fd, const FolderEntry& entry) { return entry_has_mode(folder_fd, entry, DT_REG, S_IFREG); }

// The file of that name, the exact spelling first, then the first listed in another ASCII case.
const FolderEntry* find_file(int folder_fd, const std::vector<FolderEntry>& entries, std::string_view name) {
  for (const FolderEntry& entry : entries)
    if (entry.name == name && is_file(folder_fd, entry)) return &entry;
  for (const FolderEntry& entry : entries)
    if (equals_ignoring_ascii_case(entry.name, name) && is_file(folder_fd, entry)) return &entry;
  return nullptr;
}

bool has_toc_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A name that only starts with the dot (".toc") has no extension.
  return dot != std::string_view::npos && dot != 0 && equals_ignoring_ascii_case(name.substr(dot), ".toc");
}

// The entries share one folder, so the smallest lower-cased path is the smallest lower-cased name.
const FolderEntry* smallest_toc_entry(const std::vector<FolderEntry>& entries) {
  const FolderEntry* best = nullptr;
  std::string best_key;
  for (const FolderEntry& entry : entries) {
    if (!has_toc_extension(entry.name)) continue;
    std::string key = unicode_lower(entry.name);
    if (best == nullptr || key < best_key) {
      best = &entry;
      best_key = std::move(key);
    }
  }
  return best;
}

const FolderEntry* choose_toc(int folder_fd, const std::vector<FolderEntry>& entries, const std::string& folder_name) {
  for (const std::string& name : {folder_name + ".toc", folder_name + "_Mainline.toc", folder_name + "-Mainline.toc"})
    if (const FolderEntry* found = find_file(folder_fd, entries, name)) return found;
  return smallest_toc_entry(entries);
}

std::optional<AddonTocInfo> scan_open_folder(const Folder& open_folder, const fs::path& folder) {
  const int folder_fd = open_folder.fd();
  const std::vector<FolderEntry> entries = list_entries(open_folder);
  const std::string folder_name = folder.filename().string();
  const FolderEntry* toc = choose_toc(folder_fd, entries, folder_name);
  if (toc == nullptr) return std::nullopt;

  AddonTocInfo info;
  info.folderName = utf8_lossy(folder_name);
  info.tocPath = path_text(folder / toc->name);
  if (auto text = wow_path::read_file_bytes_at(folder_fd, toc->name.c_str())) {
    TocHeader header = parse_toc_header(*text);
    info.dependencies = std::move(header.dependencies);
    info.title = std::move(header.title);
    info.version = std::move(header.version);
    info.interface = header.interface;
  }
  return info;
}

}  // namespace

std::optional<AddonTocInfo> scan_addon_folder(const fs::path& folder) {
  const Folder open_folder(AT_FDCWD, folder.c_str());
  if (!open_folder) return std::nullopt;
  return scan_open_folder(open_folder, folder);
}

std::vector<AddonTocInfo> list_installed_addons(const fs::path& retail_folder) {
  std::vector<AddonTocInfo> addons;
  const fs::path addons_folder = resolve_ignoring_case(retail_folder, fs::path("Interface") / "AddOns");
  const Folder addons_dir(AT_FDCWD, addons_folder.c_str());
  if (!addons_dir) return addons;
  for (const FolderEntry& entry : list_entries(addons_dir)) {
    if (!entry_has_mode(addons_dir.fd(), entry, DT_DIR, S_IFDIR)) continue;
    const Folder folder(addons_dir.fd(), entry.name.c_str());
    if (!folder) continue;
    if (auto info = scan_open_folder(folder, addons_folder / entry.name)) addons.push_back(std::move(*info));
  }
  std::vector<std::pair<std::string, std::size_t>> order;
  order.reserve(addons.size());
  for (std::size_t i = 0; i < addons.size(); ++i) order.emplace_back(unicode_lower(addons[i].folderName), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<AddonTocInfo> sorted;
  sorted.reserve(addons.size());
  for (const auto& [key, index] : order) sorted.push_back(std::move(addons[index]));
  return sorted;
}

}  // namespace qm::addon_scanner
