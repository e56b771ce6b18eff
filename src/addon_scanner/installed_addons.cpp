/*
 * Finds the TOC file of an add-on folder and turns its header into a record. Both entry points
 * open a folder and hand it to scan_open_folder, which lists the entries once, lets choose_toc
 * pick one and reads it relative to the open descriptor. The full listing also opens each add-on
 * folder relative to the AddOns folder, shares one FileReader among them and sorts the records at
 * the end. The chosen TOC is a pointer into the listing, so that vector must stay unchanged while
 * it is used.
 */
#include "addon_scanner/installed_addons.hpp"

#include "addon_scanner/folder_entries.hpp"
#include "addon_scanner/toc_header.hpp"
#include "common/files/case_insensitive_path.hpp"
#include "common/files/whole_file.hpp"
#include "common/text/text.hpp"
#include "common/text/utf8.hpp"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>

namespace qm::addon_scanner {

namespace fs = std::filesystem;

namespace {

// Whether `name` is the folder name followed by `suffix`, exactly or ignoring ASCII case.
bool is_named(std::string_view name, std::string_view folder_name, std::string_view suffix, bool exactly) {
  // Equal total length keeps both cuts below in range and makes stem and tail cover the whole
  // name.
  if (name.size() != folder_name.size() + suffix.size()) return false;
  const std::string_view stem = name.substr(0, folder_name.size());
  const std::string_view tail = name.substr(folder_name.size());
  return exactly ? stem == folder_name && tail == suffix
                 : equals_ignoring_ascii_case(stem, folder_name) && equals_ignoring_ascii_case(tail, suffix);
}

// The file named after the folder with that suffix, the exact spelling first, then the first
// listed in another ASCII case.
const FolderEntry* find_file(const OpenFolder& folder, const std::vector<FolderEntry>& entries,
                             std::string_view folder_name, std::string_view suffix) {
  // Two passes, so an exact match late in the listing still beats an earlier one in another case.
  // The type check comes after the name check because it may cost a look-up.
  for (const bool exactly : {true, false}) {
    for (const FolderEntry& entry : entries)
      if (is_named(entry.name, folder_name, suffix, exactly) && is_regular_file(folder, entry)) return &entry;
  }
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
    // Strictly smaller, so of two names that lower-case alike the first listed stays.
    if (best == nullptr || key < best_key) {
      best = &entry;
      best_key = std::move(key);
    }
  }
  return best;
}

const FolderEntry* choose_toc(const OpenFolder& folder, const std::vector<FolderEntry>& entries,
                              const std::string& folder_name) {
  // Each suffix gets both passes before the next is tried: in folder "Foo", "foo.toc" wins over
  // "Foo_Mainline.toc".
  for (const std::string_view suffix : {".toc", "_Mainline.toc", "-Mainline.toc"})
    if (const FolderEntry* found = find_file(folder, entries, folder_name, suffix)) return found;
  return smallest_toc_entry(entries);
}

// `folder_path` is the folder's whole path as text, `folder_name` its last part.
std::optional<AddonTocInfo> scan_open_folder(const OpenFolder& open_folder, const std::string& folder_path,
                                             const std::string& folder_name, FileReader& reader) {
  const std::vector<FolderEntry> entries = list_entries(open_folder);
  const FolderEntry* toc = choose_toc(open_folder, entries, folder_name);
  if (toc == nullptr) return std::nullopt;

  AddonTocInfo info;
  // The record carries lossy text, while the read below uses the entry's own bytes, so a name that
  // is not valid UTF-8 can still be opened.
  info.folderName = utf8_lossy(folder_name);
  info.tocPath = utf8_lossy(folder_path + '/' + toc->name);
  const auto listed = toc->type == DT_REG ? FileReader::Entry::regular_file : FileReader::Entry::unknown;
  if (auto text = reader.read_at(open_folder.fd(), toc->name.c_str(), listed)) {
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
  FileReader reader;
  return scan_open_folder(open_folder, folder.native(), folder.filename().native(), reader);
}

std::vector<AddonTocInfo> list_installed_addons(const fs::path& retail_folder) {
  std::vector<AddonTocInfo> addons;
  const fs::path addons_folder = resolve_ignoring_case(retail_folder, fs::path("Interface") / "AddOns");
  const OpenFolder addons_dir(AT_FDCWD, addons_folder.c_str());
  if (!addons_dir) return addons;
  FileReader reader;
  for (const FolderEntry& entry : list_entries(addons_dir)) {
    // Links are followed here, so an add-on folder that is linked into AddOns is scanned too.
    if (!is_directory(addons_dir, entry)) continue;
    const OpenFolder folder(addons_dir.fd(), entry.name.c_str());
    if (!folder) continue;
    if (auto info = scan_open_folder(folder, addons_folder.native() + '/' + entry.name, entry.name, reader))
      addons.push_back(std::move(*info));
  }
  // Each name is lower-cased once and sorted with its index, instead of being lowered in every
  // comparison. "Zed", "alpha", "Bar" become (zed, 0), (alpha, 1), (bar, 2) and come out in the
  // order 1, 2, 0.
  std::vector<std::pair<std::string, std::size_t>> order;
  order.reserve(addons.size());
  for (std::size_t i = 0; i < addons.size(); ++i) order.emplace_back(unicode_lower(addons[i].folderName), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<AddonTocInfo> sorted;
  sorted.reserve(addons.size());
  // Each index occurs once in the order, so no record is moved from twice.
  for (const auto& [key, index] : order) sorted.push_back(std::move(addons[index]));
  return sorted;
}

}  // namespace qm::addon_scanner
