#include "addon_scanner/installed_addons.hpp"

#include "addon_scanner/toc_header.hpp"
#include "common/case_insensitive_path.hpp"
#include "common/path_helpers.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"
#include "wow_path/file_bytes.hpp"

#include <algorithm>

namespace qm::addon_scanner {

namespace fs = std::filesystem;

namespace {

struct FolderEntry {
  fs::directory_entry entry;
  std::string name;
};

bool is_regular_file(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_regular_file(error);
}

// The file of that name, the exact spelling first, then the first listed in another ASCII case.
const FolderEntry* find_file(const std::vector<FolderEntry>& entries, std::string_view name) {
  for (const FolderEntry& entry : entries)
    if (entry.name == name && is_regular_file(entry.entry)) return &entry;
  for (const FolderEntry& entry : entries)
    if (equals_ignoring_ascii_case(entry.name, name) && is_regular_file(entry.entry)) return &entry;
  return nullptr;
}

const FolderEntry* smallest_toc_entry(const std::vector<FolderEntry>& entries) {
  const FolderEntry* best = nullptr;
  std::string best_key;
  for (const FolderEntry& entry : entries) {
    const std::string extension = entry.entry.path().extension().string();
    if (!equals_ignoring_ascii_case(extension, ".toc")) continue;
    std::string key = unicode_lower(entry.entry.path().string());
    if (best == nullptr || key < best_key) {
      best = &entry;
      best_key = std::move(key);
    }
  }
  return best;
}

const FolderEntry* choose_toc(const std::vector<FolderEntry>& entries, const std::string& folder_name) {
  for (const std::string& name : {folder_name + ".toc", folder_name + "_Mainline.toc", folder_name + "-Mainline.toc"})
    if (const FolderEntry* found = find_file(entries, name)) return found;
  return smallest_toc_entry(entries);
}

}  // namespace

std::optional<AddonTocInfo> scan_addon_folder(const fs::path& folder) {
  std::vector<FolderEntry> entries;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    entries.push_back({*it, it->path().filename().string()});
  }
  const std::string folder_name = folder.filename().string();
  const FolderEntry* toc = choose_toc(entries, folder_name);
  if (toc == nullptr) return std::nullopt;

  AddonTocInfo info;
  info.folderName = utf8_lossy(folder_name);
  info.tocPath = path_text(toc->entry.path());
  if (auto text = wow_path::read_file_bytes(toc->entry.path())) {
    TocHeader header = parse_toc_header(*text);
    info.dependencies = std::move(header.dependencies);
    info.title = std::move(header.title);
    info.version = std::move(header.version);
    info.interface = header.interface;
  }
  return info;
}

std::vector<AddonTocInfo> list_installed_addons(const fs::path& retail_folder) {
  std::vector<AddonTocInfo> addons;
  const fs::path addons_folder = resolve_ignoring_case(retail_folder, fs::path("Interface") / "AddOns");
  std::error_code error;
  fs::directory_iterator it(addons_folder, error);
  if (error) return addons;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    std::error_code type_error;
    if (!it->is_directory(type_error)) continue;
    if (auto info = scan_addon_folder(it->path())) addons.push_back(std::move(*info));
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
