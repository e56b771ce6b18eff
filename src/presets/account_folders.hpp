#pragma once
// The game keeps each account's add-on data in WTF/Account/{account}/SavedVariables of the
// _retail_ folder; the preset writers back up and write there.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::presets {

struct AccountSavedVariablesDir {
  // The account folder's name as found on disk.
  std::string account_key;
  std::filesystem::path saved_variables_dir;
};

// One per account folder (links to folders count) whose name is valid UTF-8 and that holds a
// "SavedVariables" entry of any kind; sorted by name byte for byte. Never fails: what cannot be
// listed or read is left out. The fixed names match ignoring ASCII case, as the game does.
std::vector<AccountSavedVariablesDir> list_account_saved_variables_dirs(const std::filesystem::path& retail_folder);

// The add-on's SavedVariables file "{addon}.lua" in the folder, its name matched ignoring ASCII
// case; where it would be when there is none.
std::filesystem::path saved_variables_file(const std::filesystem::path& saved_variables_dir, std::string_view addon);

}  // namespace qm::presets
