/*
 * Walks from the game folder down to a folder one component at a time and stops at the first link
 * that is not one of the listed game folders.
 */
#include "install/game_folder_links.hpp"

#include "common/files/lexical_path.hpp"
#include "common/text/text.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// Lower-cased, relative to the game folder.
constexpr std::string_view kGameFolders[] = {"interface", "interface/addons", "interface/icons", "wtf"};

bool is_game_folder(std::string_view lowered) {
  return std::find(std::begin(kGameFolders), std::end(kGameFolders), lowered) != std::end(kGameFolders);
}

}  // namespace

bool reached_through_game_folders(const fs::path& retail_folder, const fs::path& folder) {
  const fs::path base = normalize_path_lexically(retail_folder);
  const fs::path relative = normalize_path_lexically(folder).lexically_relative(base);
  if (relative.empty()) return false;
  fs::path walked = base;
  std::string lowered;
  for (const fs::path& component : relative) {
    if (component == ".") continue;
    if (component == "..") return false;
    walked /= component;
    // The whole way so far is compared, not the last name: a link at Interface/AddOns/WTF is
    // "interface/addons/wtf" and is refused.
    lowered += (lowered.empty() ? "" : "/") + ascii_lower(component.string());
    struct stat info {};
    // Below a missing entry there can be no link, so the walk ends well; another error, such as
    // denied access, counts as no.
    if (::lstat(walked.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (S_ISLNK(info.st_mode) && !is_game_folder(lowered)) return false;
  }
  return true;
}

}  // namespace qm::install
