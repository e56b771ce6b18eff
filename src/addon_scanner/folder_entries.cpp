/*
 * Lists folders with the raw getdents64 call and answers questions about an entry's type from the
 * listing where it can. An OpenFolder owns the descriptor the rest works from: for_each_entry
 * walks its records through a stack buffer, list_entries copies them out, and the type checks look
 * names up relative to it. Those checks therefore need the same folder the entry was listed from,
 * still open.
 */
#include "addon_scanner/folder_entries.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string_view>

namespace qm::addon_scanner {

namespace {

bool has_mode(const OpenFolder& folder, std::string_view name, unsigned char type, unsigned char listed_type,
              mode_t mode) {
  if (type == listed_type) return true;
  // Only a link or an entry of unknown type needs the look-up. The flags of 0 make fstatat follow
  // links, so a link to a folder counts as a folder and a dangling link as neither kind.
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  struct stat info;
  return ::fstatat(folder.fd(), name.data(), &info, 0) == 0 && (info.st_mode & S_IFMT) == mode;
}

}  // namespace

OpenFolder::OpenFolder(int parent_fd, const char* name)
    : fd_(::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) ::close(fd_);
}

void for_each_entry(const OpenFolder& folder, const std::function<void(const ListedEntry&)>& visit) {
  alignas(dirent64) char buffer[32768];
  for (;;) {
    const long size = ::syscall(SYS_getdents64, folder.fd(), buffer, sizeof buffer);
    if (size <= 0) break;
    for (long offset = 0; offset < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
      // Records differ in length with their names, so the step is d_reclen, not the size of the
      // struct.
      offset += entry->d_reclen;
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") visit({name, entry->d_type});
    }
  }
}

std::vector<FolderEntry> list_entries(const OpenFolder& folder) {
  std::vector<FolderEntry> entries;
  // An add-on folder holds a handful of entries: spare the first few reallocations.
  entries.reserve(16);
  for_each_entry(folder, [&entries](const ListedEntry& entry) {
    entries.push_back({std::string(entry.name), entry.type});
  });
  return entries;
}

bool is_regular_file(const OpenFolder& folder, const ListedEntry& entry) {
  return has_mode(folder, entry.name, entry.type, DT_REG, S_IFREG);
}

bool is_regular_file(const OpenFolder& folder, const FolderEntry& entry) {
  return has_mode(folder, entry.name, entry.type, DT_REG, S_IFREG);
}

bool is_directory(const OpenFolder& folder, const FolderEntry& entry) {
  return has_mode(folder, entry.name, entry.type, DT_DIR, S_IFDIR);
}

}  // namespace qm::addon_scanner
