#pragma once
// The M+ trash file set: the entries synced with the server data, or the set shipped with the app.
#include "base/result.hpp"
#include "model/mplus_trash_saved_variable.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm::presets {

struct MplusTrashFile {
  // A plain file name, written inside each account's SavedVariables folder.
  std::string file_name;
  std::string content;

  friend bool operator==(const MplusTrashFile&, const MplusTrashFile&) = default;
};

// Whether a synced entry is written: its trimmed file name is a plain, non-empty name, its
// content is not empty, and it is not the boss-mod file, which the guild manages elsewhere.
bool keep_synced_mplus_trash_entry(const MplusTrashSavedVariable& entry);

// Steps over the synced entries in order and yields the (trimmed name, content) of each kept one.
class SyncedMplusTrashFileCursor {
 public:
  explicit SyncedMplusTrashFileCursor(const std::vector<MplusTrashSavedVariable>& entries) : entries_(entries) {}
  // The next kept entry's file; nothing once the list is used up.
  std::optional<MplusTrashFile> collect_synced_mplus_trash_files();

 private:
  const std::vector<MplusTrashSavedVariable>& entries_;
  std::size_t next_ = 0;
};

// Every file the cursor yields, in order.
std::vector<MplusTrashFile> synced_mplus_trash_files(const std::vector<MplusTrashSavedVariable>& entries);

// "MplusTrashSetup/SavedVariables" in the app's resource folder, else "resources/MplusTrashSetup/
// SavedVariables" below the current folder (a run from the source tree); nothing when neither is
// a folder.
std::optional<std::filesystem::path> bundled_mplus_trash_folder(const std::filesystem::path& resource_dir);

// The two shipped files, "ExwindCore.lua" then "MythicDungeonCasts.lua", read from the folder;
// "missing bundled file: {}" or the system's read error text on failure.
Result<std::vector<MplusTrashFile>> read_bundled_mplus_trash_files(const std::filesystem::path& folder);

}  // namespace qm::presets
