#include "addon_scanner/installed_addons.hpp"

#include "addon_scanner/folder_entries.hpp"
#include "addon_scanner/toc_header.hpp"
#include "common/case_insensitive_path.hpp"
#include "common/path_helpers.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"
#include "wow_path/file_bytes.hpp"

#include <algorithm>
#include <fcntl.h>

namespace qm::addon_scanner {

namespace fs = std::filesystem;

namespace {

// The file of that name, the exact spelling first, then the first listed in another ASCII case.
const FolderEntry* find_file(const OpenFolder& folder, const std::vector<FolderEntry>& entries, std::string_view name) {
  for (const FolderEntry& entry : entries)
    if (entry.name == name && is_regular_file(folder, entry)) return &entry;
  for (const FolderEntry& entry : entries)
    if (equals_ignoring_ascii_case(entry.name, name) && is_regular_file(folder, entry)) return &entry;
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

const FolderEntry* choose_toc(const OpenFolder& folder, const std::vector<FolderEntry>& entries,
                              const std::string& folder_name) {
  for (const std::string& name : {folder_name + ".toc", folder_name + "_Mainline.toc", folder_name + "-Mainline.toc"})
    if (const FolderEntry* found = find_file(folder, entries, name)) return found;
  return smallest_toc_entry(entries);
}

std::optional<AddonTocInfo> scan_open_folder(const OpenFolder& open_folder, const fs::path& folder) {
  const std::vector<FolderEntry> entries = list_entries(open_folder);
  const std::string folder_name = folder.filename().string();
  const FolderEntry* toc = choose_toc(open_folder, entries, folder_name);
  if (toc == nullptr) return std::nullopt;

  AddonTocInfo info;
  info.folderName = utf8_lossy(folder_name);
  info.tocPath = path_text(folder / toc->name);
  if (auto text = wow_path::read_file_bytes_at(open_folder.fd(), toc->name.c_str())) {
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
  const OpenFolder open_folder(AT_FDCWD, folder.c_str());
  if (!open_folder) return std::nullopt;
  return scan_open_folder(open_folder, folder);
}

std::vector<AddonTocInfo> list_installed_addons(const fs::path& retail_folder) {
  std::vector<AddonTocInfo> addons;
  const fs::path addons_folder = resolve_ignoring_case(retail_folder, fs::path("Interface") / "AddOns");
  const OpenFolder addons_dir(AT_FDCWD, addons_folder.c_str());
  if (!addons_dir) return addons;
  for (const FolderEntry& entry : list_entries(addons_dir)) {
    if (!is_directory(addons_dir, entry)) continue;
    const OpenFolder folder(addons_dir.fd(), entry.name.c_str());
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
