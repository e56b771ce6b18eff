/*
 * Finds the accounts' SavedVariables folders under a game folder and names an add-on's file inside
 * one. An entry that fails a check is skipped, so it does not hide the other accounts.
 */
#include "presets/account_folders.hpp"

#include "common/files/case_insensitive_path.hpp"
#include "common/text/utf8.hpp"

#include <algorithm>
#include <system_error>

namespace qm::presets {

std::vector<AccountSavedVariablesDir> list_account_saved_variables_dirs(const std::filesystem::path& retail_folder) {
  std::vector<AccountSavedVariablesDir> accounts;
  std::error_code error;
  std::filesystem::directory_iterator entries(resolve_ignoring_case(retail_folder, "WTF/Account"), error);
  if (error) return accounts;
  // A failed step ends the loop and keeps the accounts already found.
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    const std::filesystem::directory_entry& entry = *entries;
    std::error_code entry_error;
    if (!entry.is_directory(entry_error) || entry_error) continue;
    const std::string name = entry.path().filename().string();
    if (!is_valid_utf8(name)) continue;
    const std::optional<std::filesystem::path> saved = find_entry_ignoring_case(entry.path(), "SavedVariables");
    // `exists` follows links, so a link whose target is gone is left out.
    if (!saved || !std::filesystem::exists(*saved, entry_error)) continue;
    accounts.push_back({name, *saved});
  }
  // Directory order is unspecified, so sorting keeps the result repeatable; "200" comes before
  // "30" because bytes are compared.
  std::stable_sort(accounts.begin(), accounts.end(),
                   [](const auto& a, const auto& b) { return a.account_key < b.account_key; });
  return accounts;
}

std::filesystem::path saved_variables_file(const std::filesystem::path& saved_variables_dir, std::string_view addon) {
  return resolve_ignoring_case(saved_variables_dir, std::string(addon) + ".lua");
}

}  // namespace qm::presets
