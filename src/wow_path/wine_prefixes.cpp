/*
 * Collects the Wine prefixes at fixed places and maps Windows drive paths into them. Candidates
 * pass through one PrefixList, which drops folders that are no prefix and repeats but keeps the
 * order of arrival, so WINEPREFIX comes first. A translation finds the drive's folder through
 * wine_drive_root and then resolves the rest of the text below it.
 */
#include "wow_path/wine_prefixes.hpp"

#include "common/environment.hpp"
#include "common/files/case_insensitive_path.hpp"

#include <algorithm>
#include <set>
#include <string>

namespace qm::wow_path {

namespace fs = std::filesystem;

namespace {

bool is_existing_directory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool is_prefix(const fs::path& folder) {
  return is_existing_directory(folder / "dosdevices") || is_existing_directory(folder / "drive_c");
}

// The sub-folders of one fixed parent, sorted by name so the order does not depend on the disk.
std::vector<fs::path> child_folders(const fs::path& parent) {
  std::vector<fs::path> children;
  std::error_code error;
  fs::directory_iterator it(parent, error);
  if (error) return children;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    if (is_existing_directory(it->path())) children.push_back(it->path());
  }
  std::sort(children.begin(), children.end());
  return children;
}

// Repeats are judged by the canonical path, so a prefix also reached through a link counts once;
// the path kept is the one that was added first.
class PrefixList {
 public:
  void add(const fs::path& folder) {
    if (!is_prefix(folder)) return;
    std::error_code error;
    fs::path key = fs::canonical(folder, error);
    if (error) key = folder;
    if (seen_.insert(key).second) prefixes_.push_back(folder);
  }
  void add_children(const fs::path& parent, const fs::path& below = {}) {
    for (const fs::path& child : child_folders(parent)) add(below.empty() ? child : child / below);
  }
  // Moves the list out, so this is the last call on the object.
  std::vector<fs::path> take() { return std::move(prefixes_); }

 private:
  std::vector<fs::path> prefixes_;
  std::set<fs::path> seen_;
};

}  // namespace

std::vector<fs::path> find_wine_prefixes() {
  PrefixList list;
  if (auto prefix = read_environment("WINEPREFIX", EnvironmentValue::path)) list.add(*prefix);
  // Without HOME only WINEPREFIX can contribute, even when XDG_DATA_HOME is set.
  if (auto home_text = read_environment("HOME", EnvironmentValue::path)) {
    const fs::path home = *home_text;
    const std::optional<std::string> xdg_data_home = read_environment("XDG_DATA_HOME", EnvironmentValue::path);
    const fs::path data_home = xdg_data_home ? fs::path(*xdg_data_home) : home / ".local" / "share";
    list.add(home / ".wine");
    list.add_children(home / "Games");
    for (const fs::path& steam :
         {data_home / "Steam", home / ".steam" / "steam", home / ".var/app/com.valvesoftware.Steam/.local/share/Steam"})
      list.add_children(steam / "steamapps" / "compatdata", "pfx");
    list.add_children(data_home / "bottles" / "bottles");
    list.add_children(home / ".var/app/com.usebottles.bottles/data/bottles/bottles");
  }
  return list.take();
}

// "C:Games", which Windows reads relative to the drive's current folder, is refused because its
// third character is no separator.
bool is_windows_drive_path(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return false;
  const char letter = text[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
  return text.size() == 2 || text[2] == '\\' || text[2] == '/';
}

std::optional<fs::path> wine_drive_root(const fs::path& prefix, char letter) {
  const char lower = static_cast<char>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
  const fs::path link = prefix / "dosdevices" / (std::string(1, lower) + ":");
  if (is_existing_directory(link)) return link;
  // drive_c stands in only when dosdevices is absent altogether; a prefix that has dosdevices but
  // no "c:" link in it gives nothing.
  if (lower == 'c' && !is_existing_directory(prefix / "dosdevices") && is_existing_directory(prefix / "drive_c"))
    return prefix / "drive_c";
  return std::nullopt;
}

std::optional<fs::path> translate_windows_path(const fs::path& prefix, std::string_view text) {
  if (!is_windows_drive_path(text)) return std::nullopt;
  auto root = wine_drive_root(prefix, text[0]);
  if (!root) return std::nullopt;
  std::string rest(text.substr(2));
  std::replace(rest.begin(), rest.end(), '\\', '/');
  // For "D:\Games\WoW" the rest is "/Games/WoW". relative_path() drops the leading slash, so the
  // text is taken below the drive's folder and not from the system root.
  return resolve_ignoring_case(*root, fs::path(rest).relative_path());
}

}  // namespace qm::wow_path
