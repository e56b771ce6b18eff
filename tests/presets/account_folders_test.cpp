/*
 * Checks which account folders are found under a game folder's WTF/Account, in what order, and how
 * a SavedVariables file is located inside one of them. The tests build the folders on disk and
 * compare the listed keys and paths.
 */
#include "presets/account_folders.hpp"

#include "presets_home.hpp"

namespace presets_tests {
namespace {

using AccountFolders = PresetsHome;

std::vector<std::string> account_keys(const std::filesystem::path& retail) {
  std::vector<std::string> keys;
  for (const auto& account : qm::presets::list_account_saved_variables_dirs(retail))
    keys.push_back(account.account_key);
  return keys;
}

TEST_F(AccountFolders, ListsAccountsWithSavedVariablesSortedByteForByte) {
  EXPECT_TRUE(account_keys(retail()).empty());  // no WTF folder yet
  for (const char* account : {"b", "A", "B"}) add_account(account);
  // An entry named SavedVariables is enough, even as a plain file; NoSaved has none and is left
  // out.
  home.write("wow/_retail_/WTF/Account/FILEACCOUNT/SavedVariables", "a file counts");
  std::filesystem::create_directories(retail() / "WTF/Account/NoSaved");
  home.write("wow/_retail_/WTF/Account/plain.txt", "not an account");
  std::filesystem::create_directory_symlink(retail() / "WTF/Account/A", retail() / "WTF/Account/Linked");
  // Byte order puts capitals first, so "b" follows "Linked". The linked folder is listed like a
  // real one.
  EXPECT_EQ(account_keys(retail()), (std::vector<std::string>{"A", "B", "FILEACCOUNT", "Linked", "b"}));
  EXPECT_EQ(qm::presets::list_account_saved_variables_dirs(retail()).front().saved_variables_dir, saved_variables("A"));
}

TEST_F(AccountFolders, FixedNamesMatchIgnoringCaseAsUnderWine) {
  std::filesystem::create_directories(retail() / "wtf/account/ACC/savedvariables");
  const auto accounts = qm::presets::list_account_saved_variables_dirs(retail());
  ASSERT_EQ(accounts.size(), 1u);
  // The path keeps the spelling found on disk, so it also opens where case matters.
  EXPECT_EQ(accounts[0].saved_variables_dir, retail() / "wtf/account/ACC/savedvariables");
  home.write("wow/_retail_/wtf/account/ACC/savedvariables/timelinereminders.lua", "x");
  EXPECT_EQ(qm::presets::saved_variables_file(accounts[0].saved_variables_dir, "TimelineReminders"),
            accounts[0].saved_variables_dir / "timelinereminders.lua");
}

}  // namespace
}  // namespace presets_tests
