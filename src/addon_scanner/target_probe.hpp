#pragma once
#include "model/managed_package.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::addon_scanner {

// What one install target looks like on disk.
struct TargetProbe {
  // Where the target lies, as messages show it ("Interface/AddOns/{folder}", "Interface/ICONS").
  std::string label;
  // Present when the target was checked against its expected files; absent when files were counted.
  std::optional<std::uint64_t> expectedCount;
  std::uint64_t foundCount = 0;
  // The expected files not found, as the catalogue writes them, in list order.
  std::vector<std::string> missingFiles;
  // Set when a path of the target would lead outside the game folder; nothing was probed then.
  std::string refusal;

  bool passes() const;
};

// The fixed folders of one game folder, resolved once for all the targets of an evaluation; the
// icons folder, which may hold thousands of files, is listed at most once.
class GameFolderView {
 public:
  explicit GameFolderView(const std::filesystem::path& retail_folder);

  const std::filesystem::path& retail() const { return retail_; }
  const std::filesystem::path& addons() const { return addons_; }
  const std::filesystem::path& icons() const { return icons_; }
  // How many files (links followed) directly in the icons folder a pattern matches: "*" every
  // file; "*{suffix}" those whose name, as text, ends in the suffix (letter case kept); any other
  // pattern, the empty one included, none. The folder is listed at most once.
  std::uint64_t icon_files_matching(std::string_view pattern) const;

  // What a target folder without expected files holds: one file, the regular files anywhere below
  // a folder (links neither followed nor counted), or nothing. Looked at once per folder however
  // many targets name it.
  struct Contents {
    std::filesystem::file_type type = std::filesystem::file_type::not_found;
    std::uint64_t files = 0;
  };
  const Contents& contents_of(const std::filesystem::path& folder) const;

 private:
  std::filesystem::path retail_;
  std::filesystem::path addons_;
  std::filesystem::path icons_;
  // The icon folder's file names one after the other, and where each ends: thousands of names
  // in two allocations.
  struct NameList {
    std::string text;
    std::vector<std::size_t> ends;
  };
  const NameList& icon_names() const;
  mutable std::optional<NameList> icon_names_;
  mutable std::map<std::filesystem::path, Contents> contents_;
};

TargetProbe probe_addon_target(const GameFolderView& game_folder, const InstallTarget& target);

// The folder under Interface/AddOns that an add-on target names: its add-on folder when that is
// not blank, else its path; trimmed, without separators at either end.
std::string_view addon_target_folder_name(const InstallTarget& target);

// The text a failing probe contributes to "Missing target: {}": its missing files joined with
// ", ", else its label.
std::vector<std::string> join_entry_labels(const std::vector<const TargetProbe*>& failing);

}  // namespace qm::addon_scanner
